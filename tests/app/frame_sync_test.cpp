// --frame feeds the music-sync values of the show's song at the frame's show
// time: a stand-in graveyard post pass paints them as colours.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/frame_mode.h"
#include "png_read.h"
#include "render/buffer.h"
#include "render/shader_sources.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using dudarud::Buffer;
using dudarud::SceneSequence;

// Scene 0 lasts 1 ms; scene 1 is a single pass named like the graveyard's post
// pass: red = CHANNEL_4_TOTAL, green = CHANNEL_4_TO in ms, blue = CHANNEL_11_TOTAL,
// each as a byte.
void buildSyncProbe(SceneSequence& sequence, int32_t width, int32_t height) {
    const std::string stage =
        "#version 430\nin vec2 fragCoord;\nout vec4 fragColor;\n"
        "uniform float CHANNEL_4_TOTAL;\nuniform float CHANNEL_4_TO;\n"
        "void main() { fragColor = vec4(CHANNEL_4_TOTAL, min(CHANNEL_4_TO * 1000.0, 255.0), "
        "0.0, 255.0) / 255.0; }\n";
    const std::string black =
        "#version 430\nin vec2 fragCoord;\nout vec4 fragColor;\n"
        "void main() { fragColor = vec4(0.0, 0.0, 0.0, 1.0); }\n";
    sequence.scenes.emplace_back(
        Buffer::create(width, height, "introScene", shaders::quadVertexShader, black), 1);
    sequence.scenes.emplace_back(
        Buffer::create(width, height, "graveScenePost", shaders::quadVertexShader, stage), 600000);
}

TEST(FrameSync, MusicValuesFollowTheShowTimeOfTheFrame) {
    const fs::path folder = fs::path(::testing::TempDir()) / "frame_sync";
    fs::create_directories(folder);
    // Channel 4 begins: slot 0 (note 36) on at 8684 ms and off at 8823, slot 1
    // (note 37) on at 8823 and off at 9427, where slot 0 sounds again.
    struct Case {
        double seconds;
        int total;  // events consumed in slots 0 and 1
        int toMs;   // to the next one of either slot
    };
    const Case cases[] = {
        {8.600, 0, 84},
        {8.684, 1, 139},
        {8.700, 1, 123},
        {9.300, 3, 127},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        Options options;
        options.frameSeconds = c.seconds;
        options.sizeWidth = 8;
        options.sizeHeight = 4;
        options.outPath = (folder / "sync.png").string();
        ASSERT_EQ(runFrame(options, buildSyncProbe), 0);
        const auto picture = testing::readPng(options.outPath);
        ASSERT_TRUE(picture.ok);
        EXPECT_NEAR(picture.at(2, 2)[0], c.total, 1);
        EXPECT_NEAR(picture.at(2, 2)[1], c.toMs, 1);
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace velmora
