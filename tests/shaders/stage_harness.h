// A small headless GL bench for the shader stages: compiles a vertex and fragment
// stage, draws the full-screen quad into an RGBA8 texture with uniforms and input
// textures set directly, and reads the picture back.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/headless_context.h"

namespace velmora {

// An RGBA8 picture, bottom row first (GL order), channels 0..255.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    const uint8_t* at(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }
    // Mean of one channel (0 red .. 2 blue) over the rectangle [x0, x1) x [y0, y1).
    double mean(int channel, int x0, int y0, int x1, int y1) const;
    // Mean of red + green + blue over the rectangle.
    double brightness(int x0, int y0, int x1, int y1) const;
    int maxChannel() const;
    // Writes a PNG (for looking at the pictures by hand); false on failure.
    bool savePng(const std::string& path) const;
};

// Uniform values by name; one value for a float, several for a float array.
using UniformValues = std::map<std::string, std::vector<float>>;

class StageHarness {
public:
    // Creates a headless context and the quad; null with *error set on failure.
    static std::unique_ptr<StageHarness> create(std::string* error);
    ~StageHarness();

    // Compiles and links; returns 0 and the compiler's log in *log on failure.
    unsigned compile(const char* vertexSource, const char* fragmentSource, std::string* log);

    // A texture of width x height with the given RGBA8 pixels (bottom row first),
    // linear filtering and clamp-to-edge as the render passes use.
    unsigned texture(int width, int height, const std::vector<uint8_t>& rgba);
    unsigned flatTexture(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

    // Draws program into a fresh width x height target, inputs on units 0, 1, ... as
    // inTexture0, inTexture1, ...; returns the target's texture (kept until the
    // harness goes) and, if picture is given, its pixels.
    unsigned draw(unsigned program, int width, int height, const UniformValues& uniforms,
                  const std::vector<unsigned>& inputs, Picture* picture);

private:
    StageHarness() = default;
    std::unique_ptr<HeadlessContext> context_;
    unsigned vao_ = 0;
    unsigned vbo_ = 0;
    std::vector<unsigned> programs_;
    std::vector<unsigned> textures_;
    std::vector<unsigned> framebuffers_;
};

// A test fixture holding one harness per test, with a compile step that fails the
// test with the driver's log.
class StageTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        harness_ = StageHarness::create(&error);
        ASSERT_NE(harness_, nullptr) << error;
    }

    unsigned program(const char* vertex, const char* fragment) {
        std::string log;
        unsigned id = harness_->compile(vertex, fragment, &log);
        EXPECT_NE(id, 0u) << log;
        return id;
    }

    std::unique_ptr<StageHarness> harness_;
};

}  // namespace velmora
