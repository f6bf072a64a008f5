// Render passes on headless GL: sampling inputs, covering the target, the two vertex
// stages, stored uniforms and the start-up checks.
#include "render/buffer.h"

#include <gtest/gtest.h>

#include <string>

#include "gl_test_support.h"
#include "render/build_error.h"
#include "render/scene.h"

namespace dudarud {
namespace {

using testing::flatColourStage;
using testing::fragmentStage;
using testing::GlTest;
using testing::Rgba;

// BufferTest adds nothing to GlTest, so each test gets a fresh 16x8 headless context and scene
// sequence from GlTest's SetUp.
class BufferTest : public GlTest {};

// The graph is first and second feeding mixer, and mixer feeding root, so every window pixel must
// read 51,10,90: red from first, green and blue from second.
TEST_F(BufferTest, ChainCarriesAColourThroughItsInputsToEveryPixelOfTheWindow) {
    auto first = pass("first", flatColourStage(51, 102, 153));
    auto second = pass("second", flatColourStage(200, 10, 90));
    // Red from the first input, green and blue from the second: a swapped unit or
    // sampler name shows as wrong channels.
    auto mixer = pass("mixer", fragmentStage(R"(
uniform sampler2D inTexture0;
uniform sampler2D inTexture1;
void main() {
    vec4 a = texture(inTexture0, fragCoord);
    vec4 b = texture(inTexture1, fragCoord);
    fragColor = vec4(a.r, b.g, b.b, 1.0);
})"),
                      {first, second});
    auto root = pass("root", fragmentStage(R"(
uniform sampler2D inTexture0;
void main() { fragColor = texture(inTexture0, fragCoord); })"),
                     {mixer});
    Scene scene(root, 1000);
    // A scene draws its root into framebuffer 0, the window. Checking this before drawing
    // separates a wrong target from wrong colours.
    ASSERT_EQ(root->fboId, 0u);

    // Scene::render draws without binding a vertex array itself, so the sequence's quad array is
    // bound around it, the same way renderAlone does for one pass.
    glBindVertexArray(sequence_->vao);
    scene.render();
    glBindVertexArray(0);

    const auto pixels = windowPixels();
    // Pixels are RGBA bytes, so a step of 4 visits each pixel once, and i / 4 is the pixel's index
    // in the failure message.
    for (size_t i = 0; i < pixels.size(); i += 4) {
        ASSERT_EQ(Rgba({pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]}),
                  Rgba({51, 10, 90, 255}))
            << "pixel " << i / 4;
    }
}

TEST_F(BufferTest, VertexStagesGiveUnitAndPixelCoordinates) {
    struct Case {
        const char* label;
        const char* vertexStage;
        const char* toPixels;  // turns fragCoord into whole pixel indices
    };
    // The plain stage's fragCoord runs over 0..1 and is scaled to pixels. For pixel (3, 5), the
    // centre (0.0875, 0.229) times (40, 24) floors to (3, 5). The pixel stage's fragCoord is
    // already in pixels.
    const Case cases[] = {
        {"plain", velmora::shaders::quadVertexShader, "floor(fragCoord * vec2(40.0, 24.0))"},
        {"pixel", velmora::shaders::fxaaVertexShader, "floor(fragCoord)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Red carries x / 255 and green carries y / 255, so each byte read back is the pixel index
        // itself. Both indices fit a byte, since 40 and 24 are below 256.
        auto probe = Buffer::create(40, 24, "probe", c.vertexStage,
                                    fragmentStage(std::string("void main() { fragColor = vec4(") +
                                                  c.toPixels + " / 255.0, 0.0, 1.0); }\n"));
        probe->createRenderTarget();
        // Both stages get the target's size as resolution uniforms, so a case differs only in its
        // vertex stage.
        probe->insertUniform(Uniform1f("resolutionWidth", 40.0f))
            .insertUniform(Uniform1f("resolutionHeight", 24.0f));
        renderAlone(*probe);

        const auto pixels = targetPixels(*probe);
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 40; ++x) {
                // Rows are stored one after another, four bytes per pixel: pixel (2, 1) starts at
                // (1 * 40 + 2) * 4 = 168.
                const size_t at = (static_cast<size_t>(y) * 40 + x) * 4;
                ASSERT_EQ(pixels[at], x) << "x " << x << " y " << y;
                ASSERT_EQ(pixels[at + 1], y) << "x " << x << " y " << y;
            }
        }
    }
}

// A stage that shows one float and a float[2] as red, green and blue.
const std::string kUniformProbe = fragmentStage(R"(
uniform float level;
uniform float pair[2];
void main() { fragColor = vec4(level, pair[0], pair[1], 1.0); })");

TEST_F(BufferTest, StoredUniformsReachTheProgramAndTheLatestOfANameWins) {
    auto probe = pass("probe", kUniformProbe);
    probe->createRenderTarget();

    // level goes in twice. The later 80 replaces the 20 rather than adding an entry, so red reads
    // 80.
    probe->insertUniform(Uniform1f("level", 20.0f / 255.0f))
        .insertUniform(Uniform1fv("pair", {40.0f / 255.0f, 60.0f / 255.0f}))
        .insertUniform(Uniform1f("level", 80.0f / 255.0f));
    // Two names (level and pair) give exactly two stored uniforms, even after three inserts.
    EXPECT_EQ(probe->uniforms.size(), 2u);
    renderAlone(*probe);
    auto pixels = targetPixels(*probe);
    EXPECT_EQ(Rgba({pixels[0], pixels[1], pixels[2], pixels[3]}), Rgba({80, 40, 60, 255}));

    // An empty array sets a count of 0, and a name the program lacks goes nowhere:
    // neither changes the picture or raises a GL error.
    probe->insertUniform(Uniform1fv("pair", {})).insertUniform(Uniform1f("absent", 1.0f));
    // This drains errors left by earlier calls, so the check after the render sees only errors
    // raised by that render.
    while (glGetError() != GL_NO_ERROR) {
    }
    renderAlone(*probe);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    pixels = targetPixels(*probe);
    // The pair values set by the earlier render stay in the program, because the empty array
    // uploads none.
    EXPECT_EQ(Rgba({pixels[0], pixels[1], pixels[2], pixels[3]}), Rgba({80, 40, 60, 255}));
}

// The fragment case lacks a semicolon, and the vertex case uses an undeclared name. Each one must
// throw BuildError naming both the pass and the failing stage.
TEST_F(BufferTest, BuildFailuresNameThePassAndTheStage) {
    const std::string goodVertex = velmora::shaders::quadVertexShader;
    struct Case {
        const char* stage;
        std::string vertex;
        std::string fragment;
    };
    const Case cases[] = {
        {"fragment shader", goodVertex, fragmentStage("void main() { fragColor = vec4(1.0) }\n")},
        {"vertex shader", "#version 430\nvoid main() { gl_Position = undefinedThing; }\n",
         flatColourStage(1, 2, 3)},
        // Each stage compiles alone; one name with two types cannot link.
        {"link",
         "#version 430\nlayout(location = 0) in vec3 position;\nuniform float clash;\n"
         "void main() { gl_Position = vec4(position * clash, 1.0); }\n",
         fragmentStage("uniform int clash;\nvoid main() { fragColor = vec4(float(clash)); }\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        try {
            Buffer::create(kWidth, kHeight, "brokenPass", c.vertex, c.fragment);
            // This is reached only when create did not throw for a broken source.
            ADD_FAILURE() << "built without complaint";
        } catch (const BuildError& error) {
            EXPECT_EQ(error.passName, "brokenPass");
            EXPECT_EQ(error.stage, c.stage);
            EXPECT_FALSE(error.log.empty());
            // what() must carry the pass name too, so an error that is never caught still
            // identifies the pass.
            EXPECT_NE(std::string(error.what()).find("brokenPass"), std::string::npos);
        }
    }
}

TEST_F(BufferTest, AReplacedProgramDrawsAndAFailedReplacementKeepsTheOldOne) {
    auto root = pass("root", flatColourStage(10, 20, 30));
    const auto drawn = [&] {
        renderAlone(*root);
        return windowPixel(3, 3);
    };
    ASSERT_EQ(drawn(), Rgba({10, 20, 30, 255}));

    root->replaceProgram(velmora::shaders::quadVertexShader, flatColourStage(200, 100, 50));
    EXPECT_EQ(drawn(), Rgba({200, 100, 50, 255}));

    // The broken replacement throws, but the pass keeps a nonzero program and still draws the
    // 200,100,50 of the last good one.
    EXPECT_THROW(root->replaceProgram(velmora::shaders::quadVertexShader,
                                      fragmentStage("void main() { fragColor = vec4(1.0) }\n")),
                 BuildError);
    EXPECT_NE(root->programId, 0u);
    EXPECT_EQ(drawn(), Rgba({200, 100, 50, 255}));
}

// GL starts unset uniforms at zero, so pad sums to 0. A stale location would put 80 into pad[0]
// and show it as green.
TEST_F(BufferTest, StoredUniformsFindTheirPlaceInAReplacedProgram) {
    // Locations are looked up once per program: the replacement declares four
    // floats before `level`, so a location kept from the old program would set
    // pad[0] instead.
    auto probe = pass("probe", kUniformProbe);
    probe->createRenderTarget();
    probe->setUniform("level", 80.0f / 255.0f);
    renderAlone(*probe);
    auto pixels = targetPixels(*probe);
    // This confirms the stored level reaches the first program, so a later failure points at the
    // replacement.
    ASSERT_EQ(pixels[0], 80);

    probe->replaceProgram(velmora::shaders::quadVertexShader, fragmentStage(R"(
uniform float pad[4];
uniform float level;
void main() { fragColor = vec4(level, pad[0] + pad[1] + pad[2] + pad[3], 0.0, 1.0); })"));
    renderAlone(*probe);
    pixels = targetPixels(*probe);
    // 80 red with 0 green means level's location was looked up again in the new program.
    EXPECT_EQ(Rgba({pixels[0], pixels[1], pixels[2], pixels[3]}), Rgba({80, 0, 0, 255}));
}

TEST_F(BufferTest, AnIncompleteRenderTargetIsRefused) {
    // The last two arguments make a 0x0 pass, which cannot back a complete framebuffer.
    auto empty = pass("emptyTarget", flatColourStage(1, 2, 3), {}, 0, 0);
    try {
        empty->createRenderTarget();
        // FAIL returns from the test, so the catch below runs only for the expected refusal.
        FAIL() << "a 0x0 target was accepted";
    } catch (const BuildError& error) {
        EXPECT_EQ(error.passName, "emptyTarget");
        EXPECT_EQ(error.stage, "render target");
    }
}

}  // namespace
}  // namespace dudarud
