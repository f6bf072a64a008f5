// --frame on headless GL with scenes of our own: which moment is drawn, the row
// order of the file, and the exit statuses of its failures.
#include "app/capture/frame_mode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "png_read.h"
#include "render/buffer.h"
#include "render/shader_sources.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using dudarud::Buffer;
using dudarud::SceneSequence;

// Prepends the GLSL 430 header with the fragCoord input and fragColor output, so each body only
// declares its uniforms and main.
std::string stage(const std::string& body) {
    return "#version 430\nin vec2 fragCoord;\nout vec4 fragColor;\n" + body;
}

// Scene 0 (1 s) is named like the intro so the feed gives it iGlobalTime: red shows
// the scene time, green marks the top half. Scene 1 (1 s) is flat blue.
void buildTwoScenes(SceneSequence& sequence, int32_t width, int32_t height) {
    auto intro = Buffer::create(width, height, "introScene", shaders::quadVertexShader,
                                stage("uniform float iGlobalTime;\n"
                                      "void main() { fragColor = vec4(iGlobalTime, "
                                      "fragCoord.y > 0.5 ? 1.0 : 0.0, 0.0, 1.0); }\n"));
    auto blue = Buffer::create(width, height, "blue", shaders::quadVertexShader,
                               stage("void main() { fragColor = vec4(0.0, 0.0, 1.0, 1.0); }\n"));
    // Each scene lasts 1000 ms, so the show spans 0 to 2 s and scene 1 begins at exactly 1.0 s.
    sequence.scenes.emplace_back(intro, 1000);
    sequence.scenes.emplace_back(blue, 1000);
}

class FrameModeTest : public ::testing::Test {
protected:
    // One folder per test, named after it, so tests never see each other's files; TearDown removes
    // it.
    void SetUp() override {
        folder_ = fs::path(::testing::TempDir()) /
                  ("frame_mode_" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Every request draws a 24x12 picture into the test's folder; callers change single fields for
    // the failure cases.
    FrameRequest request(double seconds, const std::string& file) {
        FrameRequest r;
        r.showSeconds = seconds;
        r.width = 24;
        r.height = 12;
        r.outPath = (folder_ / file).string();
        return r;
    }

    fs::path folder_;
};

TEST_F(FrameModeTest, DrawsTheSceneAndSceneTimeOfTheRequestedMoment) {
    struct Case {
        double seconds;
        int top[3];     // first row of the file
        int bottom[3];  // last row
    };
    // At 0.5 s the intro's red is 0.5 x 255 = 127.5, read back as 128. Green is 255 only where
    // fragCoord.y > 0.5, and the cases expect it in the file's first row, so the file must store
    // the top row first.
    const Case cases[] = {
        {0.5, {128, 255, 0}, {128, 0, 0}},
        {1.0, {0, 0, 255}, {0, 0, 255}},  // the boundary belongs to the next scene
        {1.999, {0, 0, 255}, {0, 0, 255}},
        {2.0, {0, 0, 0}, {0, 0, 0}},  // past the end: the cleared window
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        const auto r = request(c.seconds, "moment.png");
        ASSERT_EQ(renderFrame(r, buildTwoScenes), 0);
        const auto picture = testing::readPng(r.outPath);
        ASSERT_TRUE(picture.ok);
        ASSERT_EQ(picture.width, 24);
        ASSERT_EQ(picture.height, 12);
        for (int i = 0; i < 3; ++i) {
            // Column 5 is an arbitrary sample; the tolerance of 1 covers rounding to 8 bits.
            EXPECT_NEAR(picture.at(5, 0)[i], c.top[i], 1) << "channel " << i;
            EXPECT_NEAR(picture.at(5, 11)[i], c.bottom[i], 1) << "channel " << i;
        }
    }
}

TEST_F(FrameModeTest, FailuresEndWithTheirStatusAndWriteNothing) {
    // The body lacks a semicolon after vec4(1.0), so compiling the fragment stage fails; the
    // message must name the pass and the stage.
    auto broken = [](SceneSequence& sequence, int32_t width, int32_t height) {
        auto pass = Buffer::create(width, height, "brokenScene", shaders::quadVertexShader,
                                   stage("void main() { fragColor = vec4(1.0) }\n"));
        sequence.scenes.emplace_back(pass, 1000);
    };
    struct Case {
        const char* label;
        FrameRequest request;
        SceneBuilder build;
        int status;
        std::vector<std::string> said;  // fragments of the message on stderr
    };
    // Built from request() and then altered: a file in a folder that does not exist, a negative
    // time and a zero width, each expected to end with status 2 while the compile failure ends
    // with 1.
    FrameRequest missingFolder = request(0.5, "none/x.png");
    FrameRequest negative = request(-0.5, "x.png");
    FrameRequest emptySize = request(0.5, "x.png");
    emptySize.width = 0;
    const Case cases[] = {
        {"fragment stage with a syntax error",
         request(0.5, "x.png"),
         broken,
         1,
         {"brokenScene", "fragment shader"}},
        {"folder missing", missingFolder, buildTwoScenes, 2, {"does not exist"}},
        {"negative time", negative, buildTwoScenes, 2, {"--frame"}},
        {"empty size", emptySize, buildTwoScenes, 2, {"--size"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ::testing::internal::CaptureStderr();
        const int status = renderFrame(c.request, c.build);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, c.status);
        for (const auto& fragment : c.said)
            EXPECT_NE(said.find(fragment), std::string::npos) << said;
        // None of these failures may leave a file at the requested path.
        EXPECT_FALSE(fs::exists(c.request.outPath));
    }
}

}  // namespace
}  // namespace velmora
