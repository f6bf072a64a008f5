// The anti-aliasing and post passes on small synthetic pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "render/shader_sources.h"
#include "stage_harness.h"

namespace velmora {
namespace {

namespace src = shaders;

constexpr float kNever = 9.223372e15f;

class PostTest : public StageTest {
protected:
    Picture fxaa(unsigned input, int width, int height) {
        Picture picture;
        harness_->draw(program(src::fxaaVertexShader, src::fxaaShader), width, height,
                       {{"resolutionWidth", {float(width)}}, {"resolutionHeight", {float(height)}}},
                       {input}, &picture);
        return picture;
    }

    Picture roomPost(unsigned input, int width, int height) {
        Picture picture;
        harness_->draw(program(src::quadVertexShader, src::roomScenePostShader), width, height,
                       {{"iGlobalTime", {20.0f}}}, {input}, &picture);
        return picture;
    }

    Picture gravePost(unsigned input, int width, int height, float t, float since11) {
        Picture picture;
        harness_->draw(program(src::quadVertexShader, src::graveScenePostShader), width, height,
                       {{"iGlobalTime", {t}}, {"CHANNEL_11_SINCE", {since11}}}, {input}, &picture);
        return picture;
    }

    // Grey squares of 8 pixels, alternating black and white: every edge is sharp.
    unsigned checker(int width, int height) {
        std::vector<uint8_t> rgba(size_t(width) * height * 4);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const uint8_t v = ((x / 8) + (y / 8)) % 2 ? 255 : 0;
                uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
                p[0] = p[1] = p[2] = v;
                p[3] = 255;
            }
        }
        return harness_->texture(width, height, rgba);
    }
};

// Largest difference between red and green or red and blue over the picture.
int largestFringe(const Picture& picture) {
    int most = 0;
    for (size_t i = 0; i < picture.rgba.size(); i += 4) {
        const int r = picture.rgba[i], g = picture.rgba[i + 1], b = picture.rgba[i + 2];
        most = std::max({most, std::abs(r - g), std::abs(r - b)});
    }
    return most;
}

// ---- anti-aliasing ----------------------------------------------------------

TEST_F(PostTest, FxaaLeavesAFlatPictureUnchanged) {
    struct Colour {
        uint8_t r, g, b;
    };
    for (const Colour& c : {Colour{0, 0, 0}, Colour{255, 255, 255}, Colour{128, 128, 128},
                            Colour{250, 20, 90}, Colour{3, 200, 64}}) {
        const Picture out = fxaa(harness_->flatTexture(40, 24, c.r, c.g, c.b, 77), 40, 24);
        for (size_t i = 0; i < out.rgba.size(); i += 4) {
            ASSERT_NEAR(out.rgba[i], c.r, 1) << "pixel " << i / 4;
            ASSERT_NEAR(out.rgba[i + 1], c.g, 1) << "pixel " << i / 4;
            ASSERT_NEAR(out.rgba[i + 2], c.b, 1) << "pixel " << i / 4;
            // The anti-aliasing pass writes an opaque picture.
            ASSERT_EQ(out.rgba[i + 3], 255);
        }
    }
}

TEST_F(PostTest, FxaaSoftensAStaircaseEdgeAndKeepsFlatAreas) {
    // A 45-degree staircase: black where x <= y, white where x > y. An edge along an
    // axis has nothing to smooth; a jagged diagonal does.
    const int size = 32;
    std::vector<uint8_t> rgba(size_t(size) * size * 4, 255);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x <= y; ++x) {
            uint8_t* p = &rgba[(size_t(y) * size + x) * 4];
            p[0] = p[1] = p[2] = 0;
        }
    }
    const Picture out = fxaa(harness_->texture(size, size, rgba), size, size);
    int softened = 0;
    for (int y = 2; y < size - 2; ++y) {
        for (int x = 2; x < size - 2; ++x) {
            const int v = out.at(x, y)[0];
            if (std::abs(x - y) > 3) {
                ASSERT_EQ(v, x > y ? 255 : 0) << "flat area at " << x << ", " << y;
            } else if (v > 20 && v < 235) {
                ++softened;
            }
        }
    }
    // Most steps of the staircase get an intermediate shade.
    EXPECT_GT(softened, size / 2);
}

// ---- post passes ------------------------------------------------------------

// Counts the dark bands down a column of a flat input and the darkest level reached.
struct Bands {
    int count = 0;
    double darkest = 1.0;
};

Bands scanBands(const Picture& picture, int level) {
    Bands bands;
    bool inBand = false;
    for (int y = 0; y < picture.height; ++y) {
        const double ratio = picture.at(picture.width / 2, y)[1] / double(level);
        bands.darkest = std::min(bands.darkest, ratio);
        const bool dark = ratio < 1.0 - 0.5 * (1.0 - 0.9);
        if (dark && !inBand) ++bands.count;
        inBand = dark;
    }
    return bands;
}

TEST_F(PostTest, ScanlinesDarkenAbout159BandsOverTheHeight) {
    // Tall enough that each band spans several pixels.
    const int width = 8;
    for (int height : {1600, 2000}) {
        const unsigned flat = harness_->flatTexture(width, height, 200, 200, 200, 128);
        const Bands room = scanBands(roomPost(flat, width, height), 200);
        const Bands grave = scanBands(gravePost(flat, width, height, 10.0f, kNever), 200);
        SCOPED_TRACE("height " + std::to_string(height));
        EXPECT_GE(room.count, 158);
        EXPECT_LE(room.count, 160);
        EXPECT_NEAR(room.darkest, 0.7, 0.02);
        EXPECT_GE(grave.count, 158);
        EXPECT_LE(grave.count, 160);
        EXPECT_NEAR(grave.darkest, 0.9, 0.02);
    }
}

TEST_F(PostTest, PostPassesKeepTheInputAlpha) {
    const unsigned flat = harness_->flatTexture(16, 16, 90, 90, 90, 128);
    EXPECT_NEAR(roomPost(flat, 16, 16).at(8, 8)[3], 128, 1);
    EXPECT_NEAR(gravePost(flat, 16, 16, 10.0f, 0.0f).at(8, 8)[3], 128, 1);
}

TEST_F(PostTest, PictureCentreKeepsItsColour) {
    // An odd size puts a pixel exactly on the centre, where the fringe direction is
    // undefined; a grey centre pixel in a coloured field shows any stray sample.
    const int width = 33, height = 19;
    std::vector<uint8_t> rgba(size_t(width) * height * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = 255;
        rgba[i + 1] = 0;
        rgba[i + 2] = 40;
        rgba[i + 3] = 255;
    }
    uint8_t* centre = &rgba[(size_t(height / 2) * width + width / 2) * 4];
    centre[0] = centre[1] = centre[2] = 180;
    const unsigned input = harness_->texture(width, height, rgba);

    for (const Picture& out :
         {roomPost(input, width, height), gravePost(input, width, height, 10.0f, 0.0f)}) {
        const uint8_t* p = out.at(width / 2, height / 2);
        EXPECT_NEAR(p[0], p[1], 1);
        EXPECT_NEAR(p[0], p[2], 1);
        // Only the scanlines may darken it.
        EXPECT_GE(p[0], 180 * 0.7 - 1);
        EXPECT_LE(p[0], 180);
    }
}

TEST_F(PostTest, CorridorPostAlwaysShowsAFringe) {
    const unsigned input = checker(64, 36);
    EXPECT_GT(largestFringe(roomPost(input, 64, 36)), 60);
}

TEST_F(PostTest, GraveyardFringePulsesWithChannel11OutsideTheQuietStretches) {
    struct Case {
        float t, since;
        bool fringe;
    };
    const unsigned input = checker(64, 36);
    for (const Case& c :
         {Case{10.0f, 0.0f, true}, Case{10.0f, 1.5f, true}, Case{10.0f, 2.5f, false},
          Case{10.0f, kNever, false}, Case{29.0f, 0.0f, false}, Case{30.7f, 0.0f, false},
          Case{31.0f, 0.5f, true}, Case{36.8f, 0.0f, false}, Case{37.2f, 0.0f, true}}) {
        const int fringe = largestFringe(gravePost(input, 64, 36, c.t, c.since));
        SCOPED_TRACE("t = " + std::to_string(c.t) + ", since = " + std::to_string(c.since));
        if (c.fringe) {
            EXPECT_GT(fringe, 40);
        } else {
            EXPECT_LE(fringe, 1);
        }
    }
}

}  // namespace
}  // namespace velmora
