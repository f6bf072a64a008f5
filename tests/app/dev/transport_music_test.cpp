// The music following the authoring transport, on a hand-driven clock with the
// test rendering the sound as the feeder would: a loop wraps the show time and
// the song together, seeks set the note tables as a show playing up to there
// would have them, and a paused transport costs no table rebuilds.
#include "app/dev/transport_music.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "formats/song_file.h"
#include "music/live_sound.h"
#include "music/music.h"
#include "music/song_player.h"
#include "render/show.h"
#include "song/show_song.h"
#include "sync/sync_uniforms.h"

namespace velmora {
namespace {

constexpr int64_t kRate = Music::kSampleRate;

struct TransportMusicFixture : ::testing::Test {
    int64_t clockNs = 0;
    Transport transport{
        [this] { return clockNs; },
        {dudarud::kIntroDurationMs, dudarud::kGraveDurationMs, dudarud::kRoomDurationMs}};
    Music music{kShowSong, kShowSongSize, [this] { return clockNs; }};
    LiveSound* sound = nullptr;
    std::unique_ptr<TransportMusic> follower;

    void SetUp() override {
        music.load();
        // No device: the test is the feeder.
        music.playWholeSongFrom(0, false);
        sound = &music.liveSound();
        follower = std::make_unique<TransportMusic>(transport, music);
    }

    // One frame of the show's loop at the transport's time.
    void frame() {
        const int64_t ms = transport.showMs();
        follower->beforeDraw(ms);
        follower->afterDraw(ms);
    }

    int64_t songNs() {
        return static_cast<int64_t>(music.player().framePosition()) * 1'000'000'000 / kRate;
    }
};

TEST_F(TransportMusicFixture, LoopWrapsTheShowTimeAndTheSongPositionTogether) {
    transport.seekTo(20000);
    frame();
    transport.toggleLoop();
    frame();
    ASSERT_EQ(music.player().framePosition(), uint64_t{20000 * kRate / 1000});
    const uint64_t loopEndFrame = 24000 * kRate / 1000;

    // The clock advances by exactly the frames rendered, a device buffer at a time.
    constexpr int32_t kBuffer = 1024;
    std::vector<float> buffer(2 * kBuffer);
    const int64_t startClockNs = clockNs;
    int64_t framesRendered = 0;
    int64_t largestGapNs = 0;
    while (framesRendered < 9 * kRate) {
        sound->render(buffer.data(), kBuffer);
        framesRendered += kBuffer;
        ASSERT_LT(music.player().framePosition(), loopEndFrame);
        clockNs = startClockNs + framesRendered * 1'000'000'000 / kRate;
        frame();
        largestGapNs = std::max<int64_t>(largestGapNs, std::llabs(transport.showNs() - songNs()));
    }
    EXPECT_EQ(transport.wraps(), 2u);
    EXPECT_EQ(transport.showMs(), 20000 + (framesRendered * 1000 / kRate) % 4000);
    // Within one frame of each other, round after round.
    EXPECT_LE(largestGapNs, 1'000'000'000 / kRate);
}

// The tables of a show played from its start, one update per 60 fps frame,
// stopped just before the frame at showMs: what a seek to showMs must give.
std::unique_ptr<Music> playedUpTo(int64_t showMs) {
    auto played = std::make_unique<Music>(kShowSong, kShowSongSize, [] { return int64_t{0}; });
    played->load();
    played->playWholeSongFrom(0, false);
    for (int64_t k = showMs * 60 / 1000; k >= 1; --k) {
        const int64_t frameNs = showMs * 1'000'000 - k * 1'000'000'000 / 60;
        if (frameNs >= 0) played->advanceTo(frameNs / 1'000'000);
    }
    return played;
}

void expectSameSync(const dudarud::SyncSource& got, const dudarud::SyncSource& want) {
    for (int slot = 0; slot < 2; ++slot) {
        EXPECT_EQ(got.channel4UntilMs[slot], want.channel4UntilMs[slot]) << "slot " << slot;
        EXPECT_EQ(got.channel4Hits[slot], want.channel4Hits[slot]) << "slot " << slot;
        EXPECT_EQ(got.channel4SinceMs[slot], want.channel4SinceMs[slot]) << "slot " << slot;
    }
    EXPECT_EQ(got.channel11SinceMs, want.channel11SinceMs);
    EXPECT_EQ(std::vector<int32_t>(got.channel11Hits.begin(), got.channel11Hits.end()),
              std::vector<int32_t>(want.channel11Hits.begin(), want.channel11Hits.end()));
}

TEST_F(TransportMusicFixture, SeeksSetTheTablesAsAShowPlayedUpToThere) {
    // Forward into the drums, back into the lead, forward again over the same
    // stretch: each lands on the tables of a show played to that moment.
    for (const int64_t targetMs : {60000, 40000, 61234, 9000}) {
        SCOPED_TRACE(targetMs);
        transport.seekTo(targetMs);
        follower->beforeDraw(transport.showMs());
        const dudarud::SyncSource got = syncSourceOf(music);
        const auto played = playedUpTo(targetMs);
        expectSameSync(got, syncSourceOf(*played));
        follower->afterDraw(transport.showMs());
        // The sound plays from the frame of the new time.
        EXPECT_EQ(music.player().framePosition(), static_cast<uint64_t>(targetMs * kRate / 1000));
        EXPECT_EQ(music.player().state(), PlayState::Playing);
    }
    // The drums have been heard by 60 s: the comparison was not between empty tables.
    EXPECT_GT(syncSourceOf(*playedUpTo(60000)).channel4Hits[0], 0);
}

TEST_F(TransportMusicFixture, TheSoundIsSentAheadByTheDevicesLatencyAndStillWrapsOnTheLoop) {
    follower->setSoundLeadMs(23);
    transport.seekTo(40000);
    frame();
    EXPECT_EQ(music.player().framePosition(), static_cast<uint64_t>(40023 * kRate / 1000));
    transport.togglePause();
    frame();
    transport.togglePause();
    frame();
    EXPECT_EQ(music.player().framePosition(), static_cast<uint64_t>(40023 * kRate / 1000));
    // The loop starts the sound that far ahead too; its wrap goes to the loop's
    // own start, where the picture goes one latency later.
    transport.toggleLoop();
    frame();
    EXPECT_EQ(music.player().framePosition(), static_cast<uint64_t>(40023 * kRate / 1000));
    std::vector<float> buffer(2 * 1024);
    for (int i = 0; i < 175; ++i) sound->render(buffer.data(), 1024);  // 4.06 s
    EXPECT_EQ(music.player().framePosition(),
              static_cast<uint64_t>(40000 * kRate / 1000 + (23 * kRate / 1000) + 175 * 1024 -
                                    4000 * kRate / 1000));
}

TEST_F(TransportMusicFixture, AnAvOffsetKeepsTheTablesThatFarBehindTheShowTime) {
    follower = std::make_unique<TransportMusic>(transport, music, 40);
    transport.seekTo(60000);
    follower->beforeDraw(transport.showMs());
    const auto played = playedUpTo(59960);
    expectSameSync(syncSourceOf(music), syncSourceOf(*played));
    follower->afterDraw(transport.showMs());
    EXPECT_EQ(music.channel(4).nowMs, 59960);
}

TEST_F(TransportMusicFixture, PauseSilencesTheSoundAndPausedSeeksRebuildOncePerFrame) {
    transport.seekTo(30000);
    frame();
    transport.togglePause();
    frame();
    EXPECT_EQ(music.player().state(), PlayState::Stopped);

    const uint64_t before = follower->tableRebuilds();
    for (int i = 0; i < 5; ++i) {
        clockNs += 16'000'000;
        frame();
    }
    EXPECT_EQ(follower->tableRebuilds(), before) << "a still, paused show rebuilt its tables";

    // Three presses between two frames: one rebuild, for where they end.
    transport.seekBy(Transport::kShortSeekMs);
    transport.seekBy(Transport::kShortSeekMs);
    transport.nextScene();
    frame();
    frame();
    EXPECT_EQ(follower->tableRebuilds(), before + 1);
    EXPECT_EQ(music.player().state(), PlayState::Stopped);

    transport.togglePause();
    frame();
    EXPECT_EQ(music.player().state(), PlayState::Playing);
    EXPECT_EQ(music.player().framePosition(), static_cast<uint64_t>(69500 * kRate / 1000));
}

TEST_F(TransportMusicFixture, AReloadedSongKeepsTheLoopThePauseAndTheTables) {
    follower->setSoundLeadMs(23);
    transport.seekTo(20000);
    frame();
    transport.toggleLoop();
    frame();
    const SongPlayer* before = &music.player();
    follower->changeSong(kShowSong, kShowSongSize, transport.showMs());
    ASSERT_NE(&music.player(), before);
    // Where the sound was: the show time and the lead.
    EXPECT_EQ(music.player().framePosition(), static_cast<uint64_t>(20023 * kRate / 1000));
    EXPECT_EQ(music.player().state(), PlayState::Playing);
    std::vector<float> buffer(2 * 1024);
    for (int i = 0; i < 200; ++i) sound->render(buffer.data(), 1024);  // 4.6 s
    EXPECT_LT(music.player().framePosition(), static_cast<uint64_t>(24000 * kRate / 1000));
    EXPECT_GE(music.player().framePosition(), static_cast<uint64_t>(20000 * kRate / 1000));

    transport.togglePause();
    frame();
    follower->changeSong(kShowSong, kShowSongSize, transport.showMs());
    EXPECT_EQ(music.player().state(), PlayState::Stopped);
    expectSameSync(syncSourceOf(music), syncSourceOf(*playedUpTo(transport.showMs())));
}

// A loop that runs past the song's last event (the small example ends at
// 8.874 s; the loop is 6.2-10.2 s): every pass plays the notes before the end
// and the same sound, not only the first.
TEST(LoopPastTheSongsEnd, EveryPassKeepsItsSound) {
    const char* source = std::getenv("VELMORA_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    std::string error;
    const auto song = loadSongFile(std::string(source) + "/examples/small.song", error);
    ASSERT_TRUE(song) << error;
    Music music(song->data(), song->size(), [] { return int64_t{0}; });
    music.load();
    music.playWholeSongFrom(0, false);
    music.setLoop(6200, 10200);
    music.seekSound(6200);
    LiveSound& sound = music.liveSound();

    constexpr int64_t kPassFrames = 4 * kRate;
    constexpr int32_t kBuffer = 1000;  // no divisor of a pass: wraps fall inside buffers
    std::vector<float> rendered(2 * 3 * kPassFrames + 2 * kBuffer);
    for (int64_t done = 0; done < 3 * kPassFrames; done += kBuffer) {
        sound.render(&rendered[2 * done], kBuffer);
    }
    std::vector<std::vector<float>> passes;
    for (int pass = 0; pass < 3; ++pass) {
        const auto begin = rendered.begin() + 2 * pass * kPassFrames;
        passes.emplace_back(begin, begin + 2 * kPassFrames);
        // The notes of 6.2-8.874 s sound in every pass.
        float loudest = 0.0f;
        for (int64_t i = 0; i < 2 * 2 * kRate; ++i) {
            loudest = std::max(loudest, std::abs(passes.back()[i]));
        }
        EXPECT_GT(loudest, 0.05f) << "pass " << pass + 1;
    }
    EXPECT_TRUE(passes[1] == passes[0]);
    EXPECT_TRUE(passes[2] == passes[0]);
}

}  // namespace
}  // namespace velmora
