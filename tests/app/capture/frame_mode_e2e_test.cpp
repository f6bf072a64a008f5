// The real executable's --frame with no display: the file it writes, and the exit
// status of bad arguments.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "executable_fixture.h"
#include "png_read.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

class FrameModeExecutable : public testing::ExecutableTest {};

TEST_F(FrameModeExecutable, WritesAPictureOfTheRequestedSize) {
    ASSERT_EQ(run("--frame 3.5 --size 320x180 --out '" + path("x.png") + "'"), 0);
    const auto picture = testing::readPng(path("x.png"));
    ASSERT_TRUE(picture.ok);
    EXPECT_EQ(picture.width, 320);
    EXPECT_EQ(picture.height, 180);
}

// One channel of a picture scaled up twice with linear filtering, sampled at
// pixel centres and clamped at the edges as GL samples a texture.
double upscaledTwice(const testing::PngPicture& small, int x, int y, int channel) {
    auto axis = [](int out, int size, int& low, int& high) {
        const double source = std::clamp((out + 0.5) / 2.0 - 0.5, 0.0, size - 1.0);
        low = static_cast<int>(source);
        high = std::min(low + 1, size - 1);
        return source - low;
    };
    int x0, x1, y0, y1;
    const double fx = axis(x, small.width, x0, x1);
    const double fy = axis(y, small.height, y0, y1);
    auto at = [&](int px, int py) { return static_cast<double>(small.at(px, py)[channel]); };
    const double top = at(x0, y0) * (1 - fx) + at(x1, y0) * fx;
    const double bottom = at(x0, y1) * (1 - fx) + at(x1, y1) * fx;
    return top * (1 - fy) + bottom * fy;
}

TEST_F(FrameModeExecutable, HalfScaleIsTheHalfSizePictureScaledUp) {
    // The graveyard at its walk, with lamps and crosses: detail in every part.
    ASSERT_EQ(run("--frame 40 --size 320x180 --scale 0.5 --out '" + path("scaled.png") + "'"), 0);
    ASSERT_EQ(run("--frame 40 --size 160x90 --out '" + path("small.png") + "'"), 0);
    const auto scaled = testing::readPng(path("scaled.png"));
    const auto small = testing::readPng(path("small.png"));
    ASSERT_TRUE(scaled.ok && small.ok);
    ASSERT_EQ(scaled.width, 320);
    ASSERT_EQ(scaled.height, 180);

    double sum = 0.0;
    double largest = 0.0;
    double detail = 0.0;  // how far the picture is from flat, so the match means something
    for (int y = 0; y < 180; ++y) {
        for (int x = 0; x < 320; ++x) {
            for (int c = 0; c < 3; ++c) {
                const double difference =
                    std::abs(scaled.at(x, y)[c] - upscaledTwice(small, x, y, c));
                sum += difference;
                largest = std::max(largest, difference);
                detail += std::abs(scaled.at(x, y)[c] - scaled.at(0, 0)[c]);
            }
        }
    }
    const double samples = 320.0 * 180.0 * 3.0;
    EXPECT_LT(sum / samples, 0.6);
    // Rounding to 8 bits only; nearest-pixel scaling is off by tens.
    EXPECT_LE(largest, 2.0);
    EXPECT_GT(detail / samples, 5.0);
}

TEST_F(FrameModeExecutable, BadArgumentsEndWithStatus2AndNoFile) {
    const std::string out = " --out '" + path("bad.png") + "'";
    const std::string cases[] = {
        "--frame -1 --size 32x18" + out,
        "--frame soon --size 32x18" + out,
        "--frame nan --size 32x18" + out,
        "--frame 1 --size 0x18" + out,
        "--frame 1 --size 32x0" + out,
        "--frame 1 --size 32" + out,
        "--frame 1 --size 32x18",
        "--frame 1 --size 32x18 --out '" + path("missing/bad.png") + "'",
        "--frame 1 --size 32x18 --out '" + folder_.string() + "'",
        "--frame 1 --size 32x18 --scale 0" + out,
        "--frame 1 --size 32x18 --scale 1.5" + out,
        "--frame 1 --size 32x18 --scale nan" + out,
    };
    for (const std::string& arguments : cases) {
        SCOPED_TRACE(arguments);
        EXPECT_EQ(run(arguments), 2);
        EXPECT_FALSE(fs::exists(path("bad.png")));
        EXPECT_GT(fs::file_size(folder_ / "stderr"), 0u);
    }
}

}  // namespace
}  // namespace velmora
