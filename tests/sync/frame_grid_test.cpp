// The note tables stepped along an offline frame grid: the same tables as an
// update at every frame of the grid from show time 0, however far the grid runs,
// and frames of one grid land on the same nanosecond from any first frame.
#include "sync/frame_grid.h"

#include <gtest/gtest.h>

#include "music/music.h"
#include "song/show_song.h"

namespace velmora {
namespace {

// Every table of a against b, field by field.
void expectSameTables(const Music& a, const Music& b) {
    ASSERT_EQ(a.channels().size(), b.channels().size());
    for (const auto& [ch, table] : a.channels()) {
        SCOPED_TRACE(ch);
        const ChannelNotes& other = b.channels().at(ch);
        EXPECT_EQ(table.nowMs, other.nowMs);
        EXPECT_EQ(table.lastHitMs, other.lastHitMs);
        EXPECT_EQ(table.hitCounts, other.hitCounts);
        EXPECT_EQ(table.pendingMs, other.pendingMs);
    }
}

TEST(FrameGridSync, GivesTheTablesOfAnUpdateAtEveryFrame) {
    struct Case {
        double firstSeconds;
        int32_t fps;
        int64_t through;  // the last frame updated
    };
    for (const Case& c : {Case{46.0, 60, -1}, Case{8.7, 10, -1}, Case{0.01, 60, 3},
                          Case{100.3, 7, 40}, Case{30.0, 1000, 2500}, Case{0.0, 60, -1}}) {
        SCOPED_TRACE(::testing::Message() << c.firstSeconds << " s at " << c.fps << " fps");
        Music stepped(kShowSong, kShowSongSize);
        stepped.start(false);
        FrameGridSync grid(stepped, c.firstSeconds, c.fps);
        grid.updateThrough(c.through);

        Music everyFrame(kShowSong, kShowSongSize);
        everyFrame.start(false);
        for (int64_t index = -c.firstSeconds * c.fps - 2; index <= c.through; ++index) {
            const int64_t ns = grid.frameNs(index);
            if (ns >= 0) everyFrame.advanceTo(ns / 1'000'000);
        }
        expectSameTables(stepped, everyFrame);
    }
}

TEST(FrameGridSync, FrameTimesAgreeFromAnyFirstFrameOfTheGrid) {
    for (int32_t fps : {10, 24, 60, 1000}) {
        for (int64_t k = 0; k < 200; ++k) {
            const double later = 46.0 + static_cast<double>(k) / fps;
            ASSERT_EQ(gridFrameNs(46.0, k - 3, fps), gridFrameNs(later, -3, fps))
                << fps << " fps, frame " << k;
        }
    }
}

}  // namespace
}  // namespace velmora
