// The --stats report: the per-scene summaries and the lines it prints.
#include "app/live/show_stats.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

constexpr int64_t kMs = 1'000'000;

FrameStats framesOf(int64_t fast, int64_t slow) {
    FrameStats stats(2);
    for (int64_t i = 0; i < fast; ++i) stats.add(0, 10 * kMs);
    for (int64_t i = 0; i < slow; ++i) stats.add(0, 50 * kMs);
    return stats;
}

TEST(FrameStats, SummarisesEachScenesFrames) {
    struct Case {
        int64_t fast, slow;
        double meanFps, p95Ms, medianMs, longestMs;
    };
    const Case cases[] = {
        {95, 5, 100 / 1.2, 10.0, 10.0, 50.0},   // exactly 95 in 100 within 10 ms
        {94, 6, 100 / 1.24, 50.0, 10.0, 50.0},  // one more slow frame tips it
        {1, 0, 100.0, 10.0, 10.0, 10.0},       {0, 1, 20.0, 50.0, 50.0, 50.0},
        {2, 2, 4 / 0.12, 50.0, 10.0, 50.0},  // of an even count, the lower middle frame
        {1, 2, 3 / 0.11, 50.0, 50.0, 50.0},  // the middle frame of three is slow
    };
    for (const Case& c : cases) {
        const FrameStats::Summary s = framesOf(c.fast, c.slow).summary(0);
        EXPECT_EQ(s.frames, c.fast + c.slow);
        EXPECT_NEAR(s.meanFps, c.meanFps, 1e-9) << c.fast << "+" << c.slow;
        EXPECT_DOUBLE_EQ(s.p95FrameMs, c.p95Ms) << c.fast << "+" << c.slow;
        EXPECT_DOUBLE_EQ(s.medianFrameMs, c.medianMs) << c.fast << "+" << c.slow;
        EXPECT_DOUBLE_EQ(s.longestFrameMs, c.longestMs) << c.fast << "+" << c.slow;
    }
    // A scene never reached, or out of range, has no frames.
    EXPECT_EQ(framesOf(3, 0).summary(1).frames, 0);
    EXPECT_EQ(framesOf(3, 0).summary(7).frames, 0);
}

// Counted in steps, not kept one by one: a frame time is its step's start, a
// frame beyond the longest step counts there, and the mean keeps exact time.
TEST(FrameStats, FrameTimesAreCountedInStepsAndTheMeanStaysExact) {
    FrameStats stats(1);
    for (int i = 0; i < 94; ++i) stats.add(0, 10 * kMs + 4'000);
    for (int i = 0; i < 6; ++i) stats.add(0, 16 * kMs + 9'999);
    FrameStats::Summary s = stats.summary(0);
    EXPECT_DOUBLE_EQ(s.p95FrameMs, 16.0);
    EXPECT_NEAR(s.meanFps, 100 * 1e9 / (94 * (10 * kMs + 4'000) + 6 * (16 * kMs + 9'999)), 1e-9);

    // A software renderer's slow frames: in steps of a millisecond.
    FrameStats slow(1);
    for (int i = 0; i < 10; ++i) slow.add(0, 1'250 * kMs + 999'999);
    EXPECT_DOUBLE_EQ(slow.summary(0).p95FrameMs, 1250.0);

    FrameStats stalls(1);
    for (int i = 0; i < 10; ++i) stalls.add(0, 90'000 * kMs);
    s = stalls.summary(0);
    EXPECT_DOUBLE_EQ(s.p95FrameMs, static_cast<double>(FrameStats::kLongestNs) / kMs);
    EXPECT_DOUBLE_EQ(s.meanFps, 1.0 / 90.0);
}

TEST(FrameStats, PrintsALinePerSceneAndOneForTheSound) {
    const FrameStats stats = framesOf(95, 5);
    AudioLoad load;
    load.callbacks = 43;
    load.busyNs = 23 * kMs;
    load.lateCallbacks = 1;
    load.openNs = 1000 * kMs;
    EXPECT_EQ(formatStats(stats, {"intro", "graveyard"}, &load),
              "velmora: stats: scene 1 (intro): 100 frames, 83.3 fps mean, 95th percentile frame "
              "time 10.0 ms, median 10.0 ms, longest 50.0 ms\n"
              "velmora: stats: scene 2 (graveyard): 0 frames, 0.0 fps mean, 95th percentile "
              "frame time 0.0 ms, median 0.0 ms, longest 0.0 ms\n"
              "velmora: stats: sound: the audio callback used 2.3% of one core, 1 of 43 "
              "callbacks late\n");
    EXPECT_EQ(formatStats(stats, {}, nullptr), "velmora: stats: sound: no audio device\n");
    EXPECT_EQ(formatStats(framesOf(1, 0), {"intro"}, nullptr),
              "velmora: stats: scene 1 (intro): 1 frame, 100.0 fps mean, 95th percentile frame "
              "time 10.0 ms, median 10.0 ms, longest 10.0 ms\n"
              "velmora: stats: sound: no audio device\n");
}

}  // namespace
}  // namespace velmora
