// The frame loop's two exits and its key check.
#include "app/live/frame_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_queue.h"

namespace velmora {
namespace {

// Plays a script of key releases, one list per frame, and records what ran.
struct ScriptedShow {
    std::vector<std::vector<int32_t>> releasesPerFrame;
    int framesBeforeShowOver = 1000;
    std::vector<int32_t> keys;
    std::string trace;  // p = pump, d = draw, a = after draw
    size_t frame = 0;

    LoopExit run() {
        FrameSteps steps;
        steps.pump = [this] {
            trace += 'p';
            if (frame < releasesPerFrame.size()) {
                for (int32_t key : releasesPerFrame[frame]) keys.push_back(key);
            }
            ++frame;
        };
        steps.draw = [this] {
            trace += 'd';
            return static_cast<int>(frame) < framesBeforeShowOver;
        };
        steps.afterDraw = [this] { trace += 'a'; };
        return runFrameLoop(keys, steps);
    }
};

TEST(FrameLoop, EscapeAmongSeveralReleasesEndsBeforeThatFrameIsDrawn) {
    ScriptedShow show;
    show.releasesPerFrame = {{}, {'A', 'B', '7'}, {0x20, kVkEscape, 'C'}, {}};
    EXPECT_EQ(show.run(), LoopExit::Escape);
    // Frames 1 and 2 are drawn (the second one's keys discarded); the third is not.
    EXPECT_EQ(show.trace, "pdapdap");
    EXPECT_TRUE(show.keys.empty());
}

TEST(FrameLoop, EndOfShowSkipsTheAfterDrawStep) {
    ScriptedShow show;
    show.framesBeforeShowOver = 3;
    show.releasesPerFrame = {{'Q'}, {}, {'W'}};
    EXPECT_EQ(show.run(), LoopExit::ShowOver);
    EXPECT_EQ(show.trace, "pdapdapd");
}

TEST(FrameLoop, EscapeQueuedBeforeTheFirstFrameDrawsNothing) {
    ScriptedShow show;
    show.keys = {kVkEscape};
    EXPECT_EQ(show.run(), LoopExit::Escape);
    EXPECT_EQ(show.trace, "p");
}

}  // namespace
}  // namespace velmora
