// The live show's own render scale: which frame times lower it, and how far.
#include "app/live/render_scale_watch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

constexpr int64_t kMs = 1'000'000;

// Feeds frames of one scene at a steady time; returns the scales chosen.
void expectScales(const std::vector<double>& chosen, const std::vector<double>& expected) {
    ASSERT_EQ(chosen.size(), expected.size());
    for (size_t i = 0; i < chosen.size(); ++i) EXPECT_NEAR(chosen[i], expected[i], 1e-9) << i;
}

std::vector<double> feed(RenderScaleWatch& watch, int scene, int64_t frameMs, int frames) {
    std::vector<double> chosen;
    for (int i = 0; i < frames; ++i) {
        if (const auto scale = watch.frameDone(scene, frameMs * kMs)) chosen.push_back(*scale);
    }
    return chosen;
}

TEST(RenderScaleWatch, LowersTheScaleOnlyForFramesFarBelowThirtyFps) {
    struct Case {
        int64_t frameMs;
        int32_t width, height;
        std::vector<double> chosen;
    };
    const Case cases[] = {
        // 25 fps and 20 fps are watchable: nothing changes.
        {40, 1920, 1080, {}},
        {50, 1920, 1080, {}},
        // 15 fps: scale x sqrt(15/30) = 0.707, stepped down to 0.70.
        {66, 1920, 1080, {0.70}},
        // 1 fps on 1920x1080: sqrt(1/30) = 0.18 steps down to 0.15, below the
        // floor of 320x180 pixels' worth (1/6), which it takes.
        {1000, 1920, 1080, {1.0 / 6.0}},
        // 4 fps on 2560x1440: sqrt(4/30) = 0.365, stepped to 0.35.
        {250, 2560, 1440, {0.35}},
        // The same on 1280x720 stops at its floor, 320x180.
        {1000, 1280, 720, {0.25}},
        // A picture of 320x180 or smaller is never lowered.
        {1000, 320, 180, {}},
        {1000, 160, 90, {}},
    };
    for (const Case& c : cases) {
        RenderScaleWatch watch(1.0, c.width, c.height);
        // The frames stay as slow after a change, as a renderer too slow for any size
        // would: the watch goes on measuring after each change, but only down to its floor.
        SCOPED_TRACE(std::to_string(c.frameMs) + " ms at " + std::to_string(c.width));
        expectScales(feed(watch, 0, c.frameMs, 5), c.chosen);
    }
}

TEST(RenderScaleWatch, SkipsTheFirstFramesOfEachSceneAndJudgesEachSceneAnew) {
    RenderScaleWatch watch(1.0, 1920, 1080);
    // Two very slow first frames (shader compiles), then fast ones: no change.
    EXPECT_FALSE(watch.frameDone(0, 2000 * kMs));
    EXPECT_FALSE(watch.frameDone(0, 2000 * kMs));
    EXPECT_TRUE(feed(watch, 0, 10, 20).empty());
    // The next scene is slow: it is judged on its own frames, after its first two.
    EXPECT_FALSE(watch.frameDone(1, 10 * kMs));
    EXPECT_FALSE(watch.frameDone(1, 10 * kMs));
    EXPECT_FALSE(watch.frameDone(1, 100 * kMs));
    EXPECT_FALSE(watch.frameDone(1, 100 * kMs));
    const auto lowered = watch.frameDone(1, 100 * kMs);
    ASSERT_TRUE(lowered);
    EXPECT_NEAR(*lowered, 0.55, 1e-9);  // sqrt(10/30) = 0.577
    EXPECT_NEAR(watch.measuredFps(), 10.0, 1e-9);
    // Still too slow at the new scale: measured again, lowered again.
    expectScales(feed(watch, 1, 100, 5), {0.30});
    // Fast enough now: the scene is settled, and a slow patch later is not judged.
    EXPECT_TRUE(feed(watch, 1, 30, 5).empty());
    EXPECT_TRUE(feed(watch, 1, 500, 20).empty());
    EXPECT_NEAR(watch.scale(), 0.30, 1e-9);
    // Past the end of the show nothing is judged.
    EXPECT_TRUE(feed(watch, -1, 1000, 20).empty());
}

TEST(RenderScaleWatch, NeverRaisesTheScale) {
    // Started low already (a scale the watch chose in an earlier scene), a
    // moderately slow scene cannot step it up.
    RenderScaleWatch watch(0.30, 1920, 1080);
    EXPECT_TRUE(feed(watch, 0, 40, 10).empty());
    expectScales(feed(watch, 1, 55, 5), {0.20});  // 18 fps: 0.30 x 0.77 = 0.23
}

}  // namespace
}  // namespace velmora
