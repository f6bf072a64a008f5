// The authoring transport on a hand-driven clock: pause, seeks, scene jumps, loop.
#include "app/dev/transport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/dev/transport_keys.h"

namespace velmora {
namespace {

// Three scenes as in the show: 7 s, 62.5 s and 42 s (starts 0, 7000, 69500).
struct TransportFixture : ::testing::Test {
    // The clock starts away from zero, so show time must count from when the transport was built:
    // 1500 ms on the clock reads as 1500.
    int64_t nowNs = 5'000'000'000;  // an arbitrary clock zero
    // The scenes total 111500 ms, so the last millisecond the show can hold is 111499.
    Transport transport{[this] { return nowNs; }, {7000, 62500, 42000}};

    void advanceMs(int64_t ms) { nowNs += ms * 1'000'000; }
};

TEST_F(TransportFixture, RunsWithTheClockAndPauseHoldsTheShowTime) {
    advanceMs(1500);
    EXPECT_EQ(transport.showMs(), 1500);
    transport.togglePause();
    advanceMs(3000);
    EXPECT_TRUE(transport.paused());
    EXPECT_EQ(transport.showMs(), 1500);
    transport.togglePause();
    advanceMs(250);
    EXPECT_EQ(transport.showMs(), 1750);
    // Pausing and resuming are not counted as seeks.
    EXPECT_EQ(transport.seeks(), 0u);
}

TEST_F(TransportFixture, SeeksLandOnTheRightTimeAndScene) {
    struct Case {
        const char* name;
        int64_t fromMs;
        void (*move)(Transport&);
        int64_t expectMs;
        int expectScene;
    };
    // Seeks clamp to the show: 400 - 10000 stops at 0, and 110000 + 10000 stops at 111499.
    const Case cases[] = {
        {"right 1 s", 6500, [](Transport& t) { t.seekBy(Transport::kShortSeekMs); }, 7500, 1},
        {"left 1 s", 7500, [](Transport& t) { t.seekBy(-Transport::kShortSeekMs); }, 6500, 0},
        {"shift-right 10 s", 65000, [](Transport& t) { t.seekBy(Transport::kLongSeekMs); }, 75000,
         2},
        {"left below 0 stops at 0", 400, [](Transport& t) { t.seekBy(-Transport::kLongSeekMs); }, 0,
         0},
        {"right past the end stops on the last ms", 110000,
         [](Transport& t) { t.seekBy(Transport::kLongSeekMs); }, 111499, 2},
        {"next scene", 3000, [](Transport& t) { t.nextScene(); }, 7000, 1},
        {"next scene from a scene start", 7000, [](Transport& t) { t.nextScene(); }, 69500, 2},
        {"next scene in the last scene stays", 80000, [](Transport& t) { t.nextScene(); }, 80000,
         2},
        {"previous scene goes to this scene's start", 30000,
         [](Transport& t) { t.previousScene(); }, 7000, 1},
        {"previous scene just after a start goes one further", 69800,
         [](Transport& t) { t.previousScene(); }, 7000, 1},
        {"previous scene in the first scene", 3000, [](Transport& t) { t.previousScene(); }, 0, 0},
        {"home", 90000, [](Transport& t) { t.toStart(); }, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Running past the end pauses; every case starts playing.
        transport.seekTo(c.fromMs);
        // The cases share one transport, and the end-of-show case leaves it paused, so each case
        // resumes play before it moves.
        if (transport.paused()) transport.togglePause();
        c.move(transport);
        const int64_t ms = transport.showMs();
        EXPECT_EQ(ms, c.expectMs);
        EXPECT_EQ(transport.sceneAt(ms), c.expectScene);
        // A seek keeps playing from where it landed.
        if (ms < transport.lengthMs() - 1) {
            advanceMs(100);
            EXPECT_EQ(transport.showMs(), c.expectMs + 100);
        }
    }
}

TEST_F(TransportFixture, SeeksWhilePausedStayPaused) {
    transport.seekTo(20000);
    transport.togglePause();
    // 20000 + 1000 = 21000, then the next scene starts at 69500; five seconds on the clock later
    // it is still there and paused.
    transport.seekBy(Transport::kShortSeekMs);
    transport.nextScene();
    advanceMs(5000);
    EXPECT_TRUE(transport.paused());
    EXPECT_EQ(transport.showMs(), 69500);
}

TEST_F(TransportFixture, LoopWrapsTheShowTimeToItsStart) {
    transport.seekTo(12345);
    // The loop runs 4000 ms from the current time: 12345 to 16345, with the end exclusive.
    transport.toggleLoop();
    ASSERT_TRUE(transport.loop());
    EXPECT_EQ(*transport.loop(), (Transport::Loop{12345, 16345}));
    const uint64_t seeksBefore = transport.seeks();
    advanceMs(3999);
    EXPECT_EQ(transport.showMs(), 16344);
    advanceMs(1);
    EXPECT_EQ(transport.showMs(), 12345);
    EXPECT_EQ(transport.wraps(), 1u);
    // A wrap is counted apart from seeks and does not add to them.
    EXPECT_EQ(transport.seeks(), seeksBefore);
    // A frame that comes late still lands where the time would be in the loop.
    advanceMs(4000 * 2 + 700);
    // 8700 ms late, the time still folds into the loop: 8700 mod 4000 = 700, so 12345 + 700 =
    // 13045.
    EXPECT_EQ(transport.showMs(), 13045);
    // Pressed again: the loop is gone and the time runs on past its end.
    transport.toggleLoop();
    advanceMs(4000);
    EXPECT_EQ(transport.showMs(), 17045);
}

TEST_F(TransportFixture, SeekingOutOfTheLoopEndsItAndInsideKeepsIt) {
    transport.seekTo(30000);
    transport.toggleLoop();
    // The loop is 30000 to 34000: 31000 lies inside it and keeps it, while 41000 falls outside and
    // ends it.
    transport.seekBy(Transport::kShortSeekMs);
    EXPECT_TRUE(transport.loop());
    transport.seekBy(Transport::kLongSeekMs);
    EXPECT_FALSE(transport.loop());
}

TEST_F(TransportFixture, LoopNearTheEndIsCutAndTheShowHoldsOnItsLastMillisecond) {
    transport.seekTo(109000);
    transport.toggleLoop();
    ASSERT_TRUE(transport.loop());
    // 109000 + 4000 would pass the end, so the loop end is cut to the last millisecond.
    EXPECT_EQ(transport.loop()->endMs, 111499);
    transport.toggleLoop();
    advanceMs(60000);
    // With no loop, running past the end holds at 111499 and pauses the transport.
    EXPECT_EQ(transport.showMs(), 111499);
    EXPECT_TRUE(transport.paused());
}

TEST_F(TransportFixture, KeysMoveTheTransport) {
    struct Case {
        const char* name;
        KeyPress press;
        int64_t expectMs;
        bool expectPaused;
        bool expectLoop;
    };
    // The fields are the key, Shift and held: Right adds 1000, Shift+Left takes 10000, Page Down
    // goes to the next scene start at 69500, Page Up to this scene's start at 7000, and a held
    // Space does not toggle the pause.
    const Case cases[] = {
        {"Right", {0x27, false, false}, 31000, false, false},
        {"held Right repeats", {0x27, false, true}, 31000, false, false},
        {"Shift+Left", {0x25, true, false}, 20000, false, false},
        {"Page Down", {0x22, false, false}, 69500, false, false},
        {"Page Up", {0x21, false, false}, 7000, false, false},
        {"Home", {0x24, false, false}, 0, false, false},
        {"Space", {0x20, false, false}, 30000, true, false},
        {"held Space does not toggle", {0x20, false, true}, 30000, false, false},
        {"L", {'L', false, false}, 30000, false, true},
        {"an unused key", {'Q', false, false}, 30000, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new transport for each case, so one key's pause or loop cannot carry into the next
        // case.
        Transport fresh{[this] { return nowNs; }, {7000, 62500, 42000}};
        fresh.seekTo(30000);
        applyTransportKey(fresh, c.press);
        EXPECT_EQ(fresh.showMs(), c.expectMs);
        EXPECT_EQ(fresh.paused(), c.expectPaused);
        EXPECT_EQ(fresh.loop().has_value(), c.expectLoop);
    }
}

}  // namespace
}  // namespace velmora
