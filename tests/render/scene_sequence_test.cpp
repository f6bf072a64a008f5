// The show clock: which scene is drawn at which elapsed time, and the scene time.
#include "render/scene_sequence.h"

#include <gtest/gtest.h>

#include <optional>

#include "gl_test_support.h"

namespace dudarud {
namespace {

using testing::flatColourStage;
using testing::GlTest;
using testing::Rgba;

class SceneSequenceTest : public GlTest {};

constexpr int64_t kMs = 1'000'000;

TEST_F(SceneSequenceTest, DrawsTheSceneWhoseSpanHoldsTheElapsedTime) {
    // The show's spans with one flat colour per scene.
    const Rgba colours[] = {{200, 0, 0, 255}, {0, 200, 0, 255}, {0, 0, 200, 255}};
    const int64_t durations[] = {7000, 62500, 42000};
    for (int i = 0; i < 3; ++i) {
        sequence_->scenes.emplace_back(
            pass("scene" + std::to_string(i),
                 flatColourStage(colours[i][0], colours[i][1], colours[i][2])),
            durations[i]);
    }

    struct Case {
        int64_t elapsedNs;
        std::optional<int> scene;  // none: nothing drawn, the show is over
        int64_t sceneTimeMs;
    };
    const Case cases[] = {
        {0, 0, 0},
        {6999 * kMs + 999'999, 0, 6999},  // milliseconds are truncated, not rounded
        {7000 * kMs, 1, 0},
        {69499 * kMs, 1, 62499},
        {69500 * kMs, 2, 0},
        {111499 * kMs, 2, 41999},
        {111500 * kMs, std::nullopt, 0},
        {69500 * kMs, 2, 0},
        {120000 * kMs, std::nullopt, 8500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsedNs / kMs);
        setElapsedNs(c.elapsedNs);
        EXPECT_EQ(sequence_->sceneTimeMs(), c.sceneTimeMs);
        EXPECT_EQ(sequence_->currentSceneIndex(), c.scene.value_or(-1));
        const bool over = sequence_->render();
        EXPECT_EQ(over, !c.scene.has_value());
        // The window is cleared to transparent black when nothing is drawn.
        EXPECT_EQ(windowPixel(kWidth / 2, kHeight / 2),
                  c.scene ? colours[*c.scene] : Rgba({0, 0, 0, 0}));
    }
}

TEST_F(SceneSequenceTest, AnEmptyShowIsOverAtOnce) {
    setElapsedNs(0);
    EXPECT_TRUE(sequence_->render());
    EXPECT_EQ(sequence_->sceneTimeMs(), 0);
    setElapsedNs(1234 * kMs);
    EXPECT_EQ(sequence_->sceneTimeMs(), 1234);
}

TEST_F(SceneSequenceTest, RestartingTheClockPutsShowTimeZeroAtTheNewReading) {
    nowNs_ = 5000 * kMs;
    EXPECT_EQ(sequence_->elapsedMs(), 5000);
    sequence_->restartClock();
    EXPECT_EQ(sequence_->elapsedMs(), 0);
    nowNs_ += 250 * kMs;
    EXPECT_EQ(sequence_->elapsedMs(), 250);
}

}  // namespace
}  // namespace dudarud
