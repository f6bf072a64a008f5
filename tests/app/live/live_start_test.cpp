// The live show's start-up on the show's song with a hand-set clock: however
// long the passes take to build (between the two start-up calls), the first
// frame's show time is the song time heard; and a start later than 0 gives the
// first frame the music-sync values --frame feeds at that time (nothing before
// the start replays at once).
#include "app/live/live_start.h"

#include <gtest/gtest.h>

#include <vector>

#include "sync/frame_grid.h"
#include "music/music.h"
#include "song/show_song.h"
#include "music/song_player.h"
#include "sync/sync_uniforms.h"

namespace velmora {
namespace {

constexpr int64_t kMs = 1'000'000;

struct ClockedMusic {
    int64_t nowNs = 7'000'000'000;
    Music music{kShowSong, kShowSongSize, [this] { return nowNs; }};
    ClockedMusic() { music.load(); }
    // The song time the picture's tables follow now, as the frame loop's update reads it.
    int64_t heardMs() {
        music.update();
        return music.channel(4).nowMs;
    }
};

TEST(LiveStart, TheFirstFrameShowsTheSongTimeHeardHoweverLongTheBuildTakes) {
    for (const int64_t buildMs : {int64_t{0}, int64_t{40}, int64_t{951}, int64_t{12000}}) {
        for (const int64_t startMs : {int64_t{0}, int64_t{45000}}) {
            SCOPED_TRACE(::testing::Message() << "build " << buildMs << " ms, start " << startMs);
            ClockedMusic m;
            prepareLiveShow(m.music);
            // The show builds its passes between the two calls: a slow build.
            m.nowNs += buildMs * kMs;
            EXPECT_NE(m.music.player().state(), PlayState::Playing) << "sound before the build";
            const int64_t showZeroNs = startLiveShow(m.music, startMs, false);
            EXPECT_EQ(m.music.player().state(), PlayState::Playing);
            // The first frame a moment after the build, and one ten seconds on:
            // the show starts at the start, the build time spent before it.
            int64_t afterBuildMs = 0;
            for (const int64_t laterMs : {int64_t{3}, int64_t{10000}}) {
                m.nowNs += laterMs * kMs;
                afterBuildMs += laterMs;
                const int64_t showMs = (m.nowNs - showZeroNs) / kMs;
                EXPECT_EQ(showMs, startMs + afterBuildMs);
                EXPECT_EQ(showMs, m.heardMs()) << afterBuildMs << " ms after the build";
            }
        }
    }
}

std::vector<int32_t> hitsOf(const dudarud::SyncSource& sync) {
    return {sync.channel11Hits.begin(), sync.channel11Hits.end()};
}

TEST(LiveStart, TheFirstFrameFromAStartHasTheSyncValuesOfFrameAtThatTime) {
    for (const int64_t startMs : {int64_t{25000}, int64_t{45000}, int64_t{8740}}) {
        SCOPED_TRACE(startMs);
        ClockedMusic live;
        prepareLiveShow(live.music);
        startLiveShow(live.music, startMs, false);
        const dudarud::SyncSource first = syncSourceOf(live.music);

        // --frame at the same time, at its default 60 frames a second.
        Music offline(kShowSong, kShowSongSize, [] { return int64_t{0}; });
        offline.start(false);
        stepTablesTo(offline, static_cast<double>(startMs) / 1000.0, 60);
        const dudarud::SyncSource frame = syncSourceOf(offline);

        for (int slot = 0; slot < 2; ++slot) {
            EXPECT_EQ(first.channel4UntilMs[slot], frame.channel4UntilMs[slot]) << slot;
            EXPECT_EQ(first.channel4Hits[slot], frame.channel4Hits[slot]) << slot;
            EXPECT_EQ(first.channel4SinceMs[slot], frame.channel4SinceMs[slot]) << slot;
        }
        EXPECT_EQ(first.channel11SinceMs, frame.channel11SinceMs);
        EXPECT_EQ(hitsOf(first), hitsOf(frame));
        // What a start that consumed everything at once showed instead: channel
        // 11's latest note just now, both drum beams flashing together.
        EXPECT_GT(first.channel11SinceMs, 0);
        EXPECT_FALSE(first.channel4SinceMs[0] == 0 && first.channel4SinceMs[1] == 0);
    }
}

}  // namespace
}  // namespace velmora
