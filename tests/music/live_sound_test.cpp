// The feeder's live sound: a loop that wraps by copying back the state saved at
// its start sounds as the seek it replaced, a new player is taken at a callback's
// start with no gap, and what a change replaced is freed only once no callback
// can be using it, also with the feeder on a thread of its own.
#include "music/live_sound.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "music/music.h"
#include "music/song_player.h"
#include "song/show_song.h"
#include "synth/lfo_seed.h"

namespace velmora {
namespace {

constexpr uint64_t kRate = Music::kSampleRate;
constexpr uint32_t kSeed = 4242;

uint64_t frameOfMs(int64_t ms) {
    return static_cast<uint64_t>(ms) * kRate / 1000;
}

std::unique_ptr<SongPlayer> showPlayerAt(int64_t ms) {
    auto player = Music::newPlayer();
    EXPECT_TRUE(player->load(kShowSong, kShowSongSize, Music::kSampleRate));
    // Every seek draws the voices' LFO seeds: the same seeds for every start.
    setLfoSeed(kSeed);
    player->seek(static_cast<int32_t>(ms));
    return player;
}

// frames frames of the player through the live output's own callback (with
// the end fade), in calls of chunk frames.
std::vector<float> rendered(SongPlayer& player, uint64_t frames, uint32_t chunk = 1000) {
    std::vector<float> out(2 * frames);
    for (uint64_t done = 0; done < frames; done += chunk) {
        const uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(chunk, frames - done));
        Music::liveRenderCallback(&player, &out[2 * done], static_cast<int32_t>(n));
    }
    return out;
}

std::vector<float> rendered(LiveSound& live, uint64_t frames, uint32_t chunk = 1000) {
    std::vector<float> out(2 * frames);
    for (uint64_t done = 0; done < frames; done += chunk) {
        const uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(chunk, frames - done));
        live.render(&out[2 * done], n);
    }
    return out;
}

// The first frame at which two renders differ, or -1.
int64_t firstDifference(const std::vector<float>& a, const std::vector<float>& b) {
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i] != b[i]) return static_cast<int64_t>(i / 2);
    }
    return a.size() == b.size() ? -1 : static_cast<int64_t>(std::min(a.size(), b.size()) / 2);
}

struct LoopCase {
    int64_t startMs;
    int64_t endMs;
};

class LoopWrap : public ::testing::TestWithParam<LoopCase> {};

// Three passes of the loop as the feeder plays them (buffers of 1000 frames,
// so wraps fall inside buffers) against the seek to the loop's start that a
// wrap used to run, pass after pass: the same samples, bit for bit.
TEST_P(LoopWrap, CopyingBackTheSavedStartSoundsAsASeekThere) {
    const LoopCase loop = GetParam();
    const uint64_t passFrames = frameOfMs(loop.endMs) - frameOfMs(loop.startMs);

    std::vector<float> bySeek;
    for (int pass = 0; pass < 3; ++pass) {
        auto player = showPlayerAt(loop.startMs);
        const std::vector<float> one = rendered(*player, passFrames);
        bySeek.insert(bySeek.end(), one.begin(), one.end());
    }

    Music music(kShowSong, kShowSongSize, [] { return int64_t{0}; });
    music.load();
    music.playWholeSongFrom(0, false);
    setLfoSeed(kSeed);
    music.setLoop(loop.startMs, loop.endMs);
    setLfoSeed(kSeed);
    music.seekSound(loop.startMs);
    // The player the state was saved from is gone: the copy plays on alone.
    const std::vector<float> byCopy = rendered(music.liveSound(), 3 * passFrames);

    EXPECT_EQ(firstDifference(byCopy, bySeek), -1);
    float loudest = 0.0f;
    for (float s : byCopy) loudest = std::max(loudest, std::abs(s));
    EXPECT_GT(loudest, 0.01f) << "the loop compared silence";
}

INSTANTIATE_TEST_SUITE_P(ShowSong, LoopWrap,
                         ::testing::Values(
                             // Drums, bass and lead.
                             LoopCase{60000, 64000},
                             // Where a seek had the most to fast-forward.
                             LoopCase{100000, 104000},
                             // Across the song's last event: the sound dies away
                             // and comes back every pass.
                             LoopCase{109000, 112500}));

TEST(LiveSoundHandover, ANewPlayerPlaysFromTheNextCallbackWithNoGap) {
    auto outgoing = showPlayerAt(40000);
    auto incoming = showPlayerAt(70000);
    const std::vector<float> before = rendered(*showPlayerAt(40000), 3000);
    const std::vector<float> after = rendered(*showPlayerAt(70000), 3000);

    LiveSound live(*outgoing);
    std::vector<float> heard = rendered(live, 3000);
    auto stage = std::make_unique<LiveSound::Stage>();
    stage->player = incoming.get();
    live.publish(std::move(stage), std::move(outgoing));
    const std::vector<float> next = rendered(live, 3000);
    heard.insert(heard.end(), next.begin(), next.end());

    std::vector<float> expected = before;
    expected.insert(expected.end(), after.begin(), after.end());
    EXPECT_EQ(firstDifference(heard, expected), -1);
    // No callback is under way: the outgoing player is freed at the next look.
    EXPECT_EQ(live.retiredCount(), 1u);
    live.collect();
    EXPECT_EQ(live.retiredCount(), 0u);
}

// The main thread's handover and collect, run from inside a callback (here, the
// player's message observer on the feeder): the outgoing player stays until
// that callback is over, the callback finishes on it, and the next one plays
// the new player.
TEST(LiveSoundHandover, APlayerInUseIsNotFreedUntilItsCallbackEnds) {
    auto outgoing = showPlayerAt(40000);
    auto incoming = showPlayerAt(70000);
    SongPlayer* incomingRaw = incoming.get();
    LiveSound live(*outgoing);
    struct During {
        LiveSound* live;
        std::unique_ptr<SongPlayer> outgoing;
        SongPlayer* incoming;
        uint64_t atFrame = 0;  // frames the outgoing player had played
        size_t retiredInside = 0;
        bool done = false;
    } during{&live, std::move(outgoing), incomingRaw};
    during.outgoing->setMessageObserver(
        [](void* context, const uint8_t*, size_t, uint64_t) {
            auto& d = *static_cast<During*>(context);
            if (d.done) return;
            d.atFrame = d.outgoing->framePosition() - frameOfMs(40000);
            auto stage = std::make_unique<LiveSound::Stage>();
            stage->player = d.incoming;
            d.live->publish(std::move(stage), std::move(d.outgoing));
            d.live->collect();
            d.retiredInside = d.live->retiredCount();
            d.done = true;
        },
        &during);
    // 40 s is busy: a tick comes within the first second.
    const std::vector<float> heard = rendered(live, kRate);
    ASSERT_TRUE(during.done);
    EXPECT_EQ(during.retiredInside, 1u);
    EXPECT_EQ(live.stage().player, incomingRaw);
    live.collect();
    EXPECT_EQ(live.retiredCount(), 0u);

    // The callback of 1000 frames that saw the handover was the outgoing
    // player's to its end; the next one was the incoming player's first.
    const uint64_t switchFrame = (during.atFrame / 1000 + 1) * 1000;
    ASSERT_LT(switchFrame, kRate);
    std::vector<float> expected = rendered(*showPlayerAt(40000), switchFrame);
    const std::vector<float> then = rendered(*showPlayerAt(70000), kRate - switchFrame);
    expected.insert(expected.end(), then.begin(), then.end());
    EXPECT_EQ(firstDifference(heard, expected), -1);
}

// The feeder on a thread of its own, as the device runs it, while the main
// thread reloads the song and sets and clears loops: nothing it plays is freed
// under it (AddressSanitizer and ThreadSanitizer watch this one), and once the
// feeder stops everything replaced is freed.
TEST(LiveSoundHandover, TheFeederPlaysOnWhileTheMainThreadChangesEverything) {
    Music music(kShowSong, kShowSongSize, [] { return int64_t{0}; });
    music.load();
    music.playWholeSongFrom(0, false);
    LiveSound& live = music.liveSound();
    std::atomic<bool> stop{false};
    std::atomic<int64_t> callbacks{0};
    std::thread feeder([&] {
        std::vector<float> buffer(2 * 256);
        while (!stop.load()) {
            live.render(buffer.data(), 256);
            callbacks.fetch_add(1);
        }
    });
    for (int round = 0; round < 6; ++round) {
        const int64_t ms = 20000 + 15000 * round;
        music.changeSong(kShowSong, kShowSongSize, ms);
        music.setLoop(ms, ms + 300);
        const int64_t seen = callbacks.load();
        while (callbacks.load() < seen + 8) std::this_thread::yield();
        music.clearLoop();
        music.collectRetired();
    }
    stop = true;
    feeder.join();
    EXPECT_GT(callbacks.load(), 48);
    EXPECT_EQ(live.stage().player, &music.player());
    music.collectRetired();
    EXPECT_EQ(live.retiredCount(), 0u);
}

}  // namespace
}  // namespace velmora
