// Music on the show's song with a hand-set clock: the silent pre-scan, the
// note-time tables it builds and their clock-driven advance.
#include "music/music.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/audio_out.h"
#include "song/show_song.h"
#include "music/song_player.h"

namespace velmora {
namespace {

constexpr int64_t kMs = 1'000'000;
constexpr int64_t kStartNs = 5'000'000'000;  // clock reading at start()

class MusicTest : public testing::Test {
protected:
    void SetUp() override {
        music_.start(false);
        ASSERT_TRUE(music_.player().loaded());
    }
    // Puts the clock at song time ms (without an audio device, the clock).
    void updateAtSongTime(int64_t ms) {
        nowNs_ = kStartNs + ms * kMs;
        music_.update();
    }
    int64_t nowNs_ = kStartNs;
    Music music_{kShowSong, kShowSongSize, [this] { return nowNs_; }};
};

TEST_F(MusicTest, PreScanBuildsTheTablesOfTheShowsSong) {
    EXPECT_EQ(music_.startTimeNs(), kStartNs);
    // The pre-scan leaves the player rewound and Playing from 0, not Ended.
    EXPECT_EQ(music_.player().state(), PlayState::Playing);

    struct Expected {
        int32_t channel, lowestNote, slotCount;
        int32_t slot;
        size_t events;
        int64_t firstMs;
    };
    const Expected expected[] = {
        {4, 36, 2, 0, 436, 7058},
        {4, 36, 2, 1, 321, 7801},
        {6, 53, 22, 2, 82, 0},  // slot 2, note 55: the lowest of the first chord, on tick 0
        {11, 45, 1, 0, 249, 23405},
    };
    for (const Expected& e : expected) {
        const ChannelNotes& table = music_.channel(e.channel);
        EXPECT_EQ(table.channel, e.channel);
        EXPECT_EQ(table.lowestNote, e.lowestNote) << "channel " << e.channel;
        EXPECT_EQ(table.slotCount, e.slotCount) << "channel " << e.channel;
        ASSERT_LT(e.slot, table.slotCount);
        EXPECT_EQ(table.pendingMs[e.slot].size(), e.events) << "channel " << e.channel;
        EXPECT_EQ(table.pendingMs[e.slot].front(), e.firstMs) << "channel " << e.channel;
    }
    EXPECT_EQ(music_.channel(4).pendingMs[0][1], 7195);
    EXPECT_EQ(music_.channel(11).pendingMs[0][1], 24856);

    int64_t lastMs = 0;
    for (const auto& [ch, table] : music_.channels()) {
        for (const auto& pending : table.pendingMs) {
            if (!pending.empty()) lastMs = std::max(lastMs, pending.back());
        }
    }
    EXPECT_EQ(lastMs, 108692);
}

TEST_F(MusicTest, BeforeTheFirstUpdate) {
    const ChannelNotes& ch4 = music_.channel(4);
    EXPECT_EQ(ch4.nowMs, 0);
    EXPECT_EQ(ch4.timeSince(0), kNoEvent);
    EXPECT_EQ(ch4.timeSince(1), kNoEvent);
    EXPECT_EQ(ch4.timeUntil(0), 7058);
    EXPECT_EQ(ch4.hitCount(0), 0);
}

TEST_F(MusicTest, WithoutAudioUpdatesFollowTheClock) {
    const ChannelNotes& ch4 = music_.channel(4);
    // No delay from the start; the song time is truncated toward zero.
    nowNs_ = kStartNs + 50 * kMs + kMs / 2;
    music_.update();
    EXPECT_EQ(ch4.nowMs, 50);
    EXPECT_EQ(ch4.timeUntil(0), 7008);
    // --av-offset moves the picture's song time against the sound.
    music_.setAvOffsetMs(30);
    music_.update();
    EXPECT_EQ(ch4.nowMs, 20);
    music_.setAvOffsetMs(0);

    updateAtSongTime(7057);
    EXPECT_EQ(ch4.hitCount(0), 0);
    EXPECT_EQ(ch4.timeUntil(0), 1);
    // At the event's exact time it is consumed; the next is its note-off, and the
    // first snare comes on beat 3.
    updateAtSongTime(7058);
    EXPECT_EQ(ch4.hitCount(0), 1);
    EXPECT_EQ(ch4.timeSince(0), 0);
    EXPECT_EQ(ch4.timeUntil(0), 137);
    EXPECT_EQ(ch4.timeUntil(1), 743);

    // Every table moves, including those of other channels.
    EXPECT_EQ(music_.channel(6).nowMs, 7058);
    EXPECT_GT(music_.channel(6).hitCount(2), 0);
}

TEST_F(MusicTest, ALongStallConsumesEverythingDueAtOnce) {
    const ChannelNotes& ch11 = music_.channel(11);
    updateAtSongTime(24860);
    // Channel 11's note-on at 23405 and its note-off at 24856, both at 24860.
    EXPECT_EQ(ch11.hitCount(0), 2);
    EXPECT_EQ(ch11.timeSince(0), 0);
    EXPECT_EQ(ch11.lastHitMs[0], 24860);

    // Past the last event every queue is empty and stays so; the time since
    // the last hit grows with the clock.
    updateAtSongTime(108692);
    updateAtSongTime(120000);
    for (const auto& [ch, table] : music_.channels()) {
        for (int32_t slot = 0; slot < table.slotCount; ++slot) {
            EXPECT_EQ(table.timeUntil(slot), kNoEvent) << "channel " << ch << " slot " << slot;
        }
    }
    EXPECT_EQ(music_.channel(4).hitCount(0), 436);
    EXPECT_EQ(music_.channel(4).hitCount(1), 321);
    EXPECT_EQ(music_.channel(4).timeSince(0), 120000 - 108692);
}

TEST_F(MusicTest, AChannelWithoutNotesGetsAnEmptyTable) {
    int32_t silent = 0;
    while (silent < 16 && music_.channels().count(silent) > 0) ++silent;
    const ChannelNotes& table = music_.channel(silent);
    EXPECT_EQ(table.slotCount, -1);
    EXPECT_EQ(table.channel, -1);
    updateAtSongTime(10000);
    EXPECT_EQ(table.timeSince(0), kNoEvent);
    EXPECT_EQ(table.timeUntil(0), kNoEvent);
    EXPECT_EQ(table.hitCount(0), 0);
}

TEST_F(MusicTest, PlayingFromLaterSetsTheClockBack) {
    nowNs_ = 20'000'000'000;
    music_.play(10000, false);
    EXPECT_EQ(music_.startTimeNs(), 20'000'000'000 - 10000 * kMs);
    // The tables hold the whole song again (events before the start too), and
    // the first update consumes those already due.
    EXPECT_EQ(music_.channel(4).hitCount(0), 0);
    music_.update();
    EXPECT_EQ(music_.channel(4).nowMs, 10000);
    EXPECT_GT(music_.channel(4).hitCount(0), 0);
    EXPECT_EQ(music_.channel(11).timeUntil(0), 23405 - 10000);
}

TEST(MusicBadSong, PlaysSilenceWithEmptyTables) {
    std::vector<uint8_t> garbage(256, 0xAB);
    Music music(garbage.data(), garbage.size(), [] { return int64_t{0}; });
    music.start(false);
    EXPECT_FALSE(music.player().loaded());
    EXPECT_TRUE(music.channels().empty());
    EXPECT_EQ(music.channel(4).slotCount, -1);
    music.update();
    std::vector<float> frames(2 * 512, 1.0f);
    Music::renderCallback(&music.player(), frames.data(), 512);
    for (float sample : frames) ASSERT_EQ(sample, 0.0f);
}

TEST(MusicAudio, TeardownClosesTheOutputBeforeThePlayerGoes) {
#ifdef _WIN32
    // DirectSound has no dummy device: this needs a real one (under Wine, a sound server).
    if (!AudioOut::open([](void*, float* frames, int32_t count) {
            std::fill(frames, frames + 2 * count, 0.0f);
        }, nullptr)) {
        GTEST_SKIP() << "no sound device";
    }
    AudioOut::close();
#else
    if (std::getenv("SDL_AUDIODRIVER") == nullptr) GTEST_SKIP() << "needs SDL_AUDIODRIVER=dummy";
#endif
    {
        Music music(kShowSong, kShowSongSize);
        music.start();
        EXPECT_TRUE(music.audioOpen());
        EXPECT_TRUE(AudioOut::isOpen());
    }
    EXPECT_FALSE(AudioOut::isOpen());
}

}  // namespace
}  // namespace velmora
