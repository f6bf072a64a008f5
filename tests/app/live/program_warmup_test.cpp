// The show drawn through the warm-up: each scene by a context that has it ready,
// with the same pictures as the window's own context draws, and that context
// current again once the warm-up is gone.
#include "app/live/program_warmup.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/headless_context.h"
#include "render/show.h"
#include "render/uniform_feed.h"

namespace velmora {
namespace {

constexpr int kWidth = 32;
constexpr int kHeight = 18;
constexpr int64_t kMs = 1'000'000;

class ProgramWarmupTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        context_ = HeadlessContext::create(kWidth, kHeight, &error);
        ASSERT_NE(context_, nullptr) << error;
        build(kWidth, kHeight);
    }

    // The show with its passes at the render size, scaled up to the window when smaller.
    void build(int renderWidth, int renderHeight) {
        sequence_.reset();
        renderWidth_ = renderWidth;
        renderHeight_ = renderHeight;
        sequence_ = std::make_unique<dudarud::SceneSequence>([this] { return nowNs_; });
        dudarud::buildShow(*sequence_, renderWidth, renderHeight);
        if (renderWidth != kWidth) sequence_->scaleUpTo(kWidth, kHeight);
        // Show time 0 at the end of start-up, well after the clock's own zero.
        nowNs_ = 5'000 * kMs;
        sequence_->restartClock();
    }

    void TearDown() override {
        sequence_.reset();
        context_.reset();
    }

    // One frame at show time ms, as the live loop draws it, through `warmup`
    // when there is one; the picture, or nothing when the show is over.
    std::optional<std::vector<uint8_t>> frameAt(int64_t ms, ProgramWarmup* warmup,
                                                const dudarud::SceneSequence** drawnBy = nullptr) {
        nowNs_ = sequence_->startTime + ms * kMs;
        dudarud::SceneSequence& drawn =
            warmup ? warmup->sequenceFor(sequence_->currentSceneIndex()) : *sequence_;
        if (drawnBy) *drawnBy = &drawn;
        const dudarud::SyncSource sync;
        dudarud::feedUniforms(drawn, renderWidth_, renderHeight_, drawn.sceneTimeMs(), &sync);
        if (drawn.render()) return std::nullopt;
        return context_->readPixels();
    }

    std::unique_ptr<HeadlessContext> context_;
    std::unique_ptr<dudarud::SceneSequence> sequence_;
    int64_t nowNs_ = 0;
    int renderWidth_ = kWidth;
    int renderHeight_ = kHeight;
};

TEST_F(ProgramWarmupTest, LaterScenesAreDrawnByTheirOwnContextsWithTheSamePictures) {
    // At the window's size, and at half of it scaled up.
    for (const int renderWidth : {kWidth, kWidth / 2}) {
        SCOPED_TRACE(renderWidth);
        build(renderWidth, renderWidth * kHeight / kWidth);
        // Times in the intro, the graveyard and the corridor, and past the end.
        const int64_t times[] = {3000, 40000, 69500, 80000, 112000};
        std::vector<std::optional<std::vector<uint8_t>>> warmed;
        {
            ProgramWarmup warmup(*sequence_, 0, renderWidth_, renderHeight_,
                                 dudarud::Viewport{0, 0, kWidth, kHeight}, renderWidth_ != kWidth);
            for (int64_t ms : times) {
                SCOPED_TRACE(ms);
                const dudarud::SceneSequence* drawnBy = nullptr;
                warmed.push_back(frameAt(ms, &warmup, &drawnBy));
                // The first scene stays with the window's context, which warmed it.
                EXPECT_EQ(drawnBy == sequence_.get(), ms < 7000);
            }
        }
        // The warm-up has left the window's own context current: it draws the same
        // frames, compiling the later scenes as it goes.
        for (size_t i = 0; i < std::size(times); ++i) {
            SCOPED_TRACE(times[i]);
            const auto own = frameAt(times[i], nullptr);
            ASSERT_EQ(own.has_value(), warmed[i].has_value());
            if (own) {
                EXPECT_EQ(*own, *warmed[i]);
            }
        }
        EXPECT_FALSE(warmed.back().has_value());
    }
}

// A slow renderer makes the show choose a smaller render size while it plays:
// the spare contexts, built at the old size, draw at the new one from then on.
TEST_F(ProgramWarmupTest, ARenderSizeChosenLaterReachesTheSpareContexts) {
    build(kWidth / 2, kHeight / 2);
    std::optional<std::vector<uint8_t>> warmed;
    {
        ProgramWarmup warmup(*sequence_, 0, renderWidth_, renderHeight_,
                             dudarud::Viewport{0, 0, kWidth, kHeight}, true);
        frameAt(3000, &warmup);
        renderWidth_ = kWidth / 4;
        renderHeight_ = kHeight / 4;
        warmup.resizePasses(renderWidth_, renderHeight_);
        const dudarud::SceneSequence* drawnBy = nullptr;
        warmed = frameAt(40000, &warmup, &drawnBy);
        EXPECT_NE(drawnBy, sequence_.get());
    }
    sequence_->resizePasses(renderWidth_, renderHeight_);
    const auto own = frameAt(40000, nullptr);
    ASSERT_TRUE(own.has_value());
    ASSERT_TRUE(warmed.has_value());
    EXPECT_EQ(*own, *warmed);
}

// A show started a few seconds before a change (--start) cannot count on the
// worker finishing the next scene in time: it is warm before the first frame.
TEST_F(ProgramWarmupTest, AShowStartedJustBeforeAChangeHasTheNextSceneWarmAtOnce) {
    struct Case {
        int64_t firstMs, afterChangeMs;
    };
    for (const auto [firstMs, afterChangeMs] :
         {Case{3000, 7500}, Case{66000, 70000}, Case{69400, 70000}}) {
        SCOPED_TRACE(firstMs);
        ProgramWarmup warmup(*sequence_, firstMs, renderWidth_, renderHeight_,
                             dudarud::Viewport{0, 0, kWidth, kHeight}, false);
        EXPECT_TRUE(warmup.nextSceneDone());
        const dudarud::SceneSequence* drawnBy = nullptr;
        frameAt(firstMs, &warmup, &drawnBy);
        EXPECT_EQ(drawnBy, sequence_.get());
        frameAt(afterChangeMs, &warmup, &drawnBy);
        EXPECT_NE(drawnBy, sequence_.get());
    }
}

TEST_F(ProgramWarmupTest, AShowThatStartsInItsLastSceneOrAfterItHasNothingToHandOver) {
    for (int64_t firstMs : {80000, 200000}) {
        SCOPED_TRACE(firstMs);
        ProgramWarmup warmup(*sequence_, firstMs, renderWidth_, renderHeight_,
                             dudarud::Viewport{0, 0, kWidth, kHeight}, false);
        EXPECT_FALSE(warmup.nextSceneDone());
        const dudarud::SceneSequence* drawnBy = nullptr;
        frameAt(firstMs, &warmup, &drawnBy);
        EXPECT_EQ(drawnBy, sequence_.get());
    }
}

}  // namespace
}  // namespace velmora
