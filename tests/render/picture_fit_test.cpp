// Fitting the show's picture into a screen of another size or shape.
#include "render/picture_fit.h"

#include <gtest/gtest.h>

namespace dudarud {
namespace {

TEST(FitPicture, KeepsTheAspectRatioCentredWithBars) {
    struct Case {
        int32_t pictureWidth, pictureHeight, screenWidth, screenHeight;
        Viewport expected;
    };
    const Case cases[] = {
        // Same shape: the whole screen, larger or smaller than the picture.
        {1920, 1080, 1280, 720, {0, 0, 1280, 720}},
        {1280, 720, 2560, 1440, {0, 0, 2560, 1440}},
        {1920, 1080, 1920, 1080, {0, 0, 1920, 1080}},
        // Wide picture on a taller screen: full width, bars above and below.
        {1920, 1080, 1024, 768, {0, 96, 1024, 576}},
        {1920, 1080, 1920, 1200, {0, 60, 1920, 1080}},
        // Narrow picture on a wide screen: full height, bars left and right.
        {320, 240, 1280, 720, {160, 0, 960, 720}},
        {240, 240, 1920, 1200, {360, 0, 1200, 1200}},
        // Odd leftovers split with the extra pixel on the right or top.
        {100, 100, 101, 50, {25, 0, 50, 50}},
        {3, 1, 10, 10, {0, 3, 10, 3}},
        // Rounded to the nearest pixel, never to nothing.
        {16384, 1, 100, 100, {0, 49, 100, 1}},
        {1, 16384, 100, 100, {49, 0, 1, 100}},
    };
    for (const Case& c : cases) {
        const Viewport fit =
            fitPicture(c.pictureWidth, c.pictureHeight, c.screenWidth, c.screenHeight);
        EXPECT_EQ(fit, c.expected)
            << c.pictureWidth << "x" << c.pictureHeight << " on " << c.screenWidth << "x"
            << c.screenHeight << ": got " << fit.width << "x" << fit.height << "+" << fit.x << "+"
            << fit.y;
        EXPECT_GE(fit.x, 0);
        EXPECT_GE(fit.y, 0);
        EXPECT_LE(fit.x + fit.width, c.screenWidth);
        EXPECT_LE(fit.y + fit.height, c.screenHeight);
    }
}

}  // namespace
}  // namespace dudarud
