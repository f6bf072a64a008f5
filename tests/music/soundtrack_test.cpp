// The offline render loop on small songs: where the song ends, how long the
// output is, and that it goes through the player and the 16-bit conversion.
#include "music/soundtrack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "music/music.h"
#include "song/show_song.h"
#include "music/song_player.h"
#include "song_fixture.h"
#include "synth/lfo_seed.h"

namespace velmora {
namespace {

// At 128 ticks per quarter and the default 500000 us per quarter one tick is
// 172.265625 frames, so a note-off on tick 128 falls on frame 22050 exactly.
constexpr uint64_t kLastEventFrame = 22050;

std::vector<uint8_t> twoNoteSong() {
    SongData song = testing::makeSong();
    song.lengthTicks = 256;
    song.channels[2].notes = {{0, 60, 100}, {128, 60, 0}};
    return testing::encodeOrFail(song);
}

struct Collected {
    uint64_t frames = 0;
    std::vector<uint32_t> callSizes;
};

uint64_t render(Music& music, const SoundtrackLength& length, Collected& collected) {
    return renderSoundtrack(music.player(), length, [&](const int16_t*, uint32_t count) {
        collected.frames += count;
        collected.callSizes.push_back(count);
        return true;
    });
}

TEST(Soundtrack, LengthIsTheSongsEndPlusTheTailOrAsAsked) {
    const std::vector<uint8_t> image = twoNoteSong();
    struct Case {
        const char* label;
        SoundtrackLength length;
        uint64_t expected;
    };
    const Case cases[] = {
        {"song and tail", {std::nullopt, 1000}, kLastEventFrame + 1000},
        {"song alone", {std::nullopt, 0}, kLastEventFrame},
        {"tail shorter than a call", {std::nullopt, 7}, kLastEventFrame + 7},
        {"exact frames, shorter than the song", {uint64_t{5000}, 1000}, 5000},
        {"exact frames, longer than the song", {uint64_t{50001}, 0}, 50001},
    };
    for (const Case& c : cases) {
        Music music(image.data(), image.size());
        music.start(false);
        Collected collected;
        EXPECT_EQ(render(music, c.length, collected), c.expected) << c.label;
        EXPECT_EQ(collected.frames, c.expected) << c.label;
        for (uint32_t size : collected.callSizes) EXPECT_GT(size, 0u) << c.label;
    }
}

// The length known before rendering is the length the render gives, tempo changes
// and all.
TEST(Soundtrack, TheWholeSongsLengthIsKnownBeforeRendering) {
    SongData song = testing::makeSong();
    song.lengthTicks = 1024;
    song.tempos = {{0, 500000}, {100, 333333}, {300, 1234567}};
    song.channels[1].notes = {{3, 50, 90}, {250, 50, 0}, {301, 52, 80}, {517, 52, 0}};
    const std::vector<uint8_t> withTempos = testing::encodeOrFail(song);
    const std::vector<uint8_t> twoNotes = twoNoteSong();
    for (const auto* image : {&twoNotes, &withTempos}) {
        Music music(image->data(), image->size());
        music.start(false);
        Collected collected;
        const uint64_t rendered = render(music, {std::nullopt, 777}, collected);
        EXPECT_EQ(wholeSongFrames(image->data(), image->size(), 777), rendered);
    }
    EXPECT_EQ(wholeSongFrames(twoNotes.data(), twoNotes.size(), 0), kLastEventFrame);
    const std::vector<uint8_t> garbage(64, 0x5A);
    EXPECT_EQ(wholeSongFrames(garbage.data(), garbage.size(), 300), 300u);
}

TEST(Soundtrack, ASongThatDoesNotLoadGivesTheTailOfSilence) {
    std::vector<uint8_t> garbage(64, 0x5A);
    Music music(garbage.data(), garbage.size());
    music.start(false);
    uint64_t loud = 0;
    const uint64_t frames = renderSoundtrack(music.player(), {std::nullopt, 300},
                                             [&](const int16_t* samples, uint32_t count) {
                                                 for (uint32_t i = 0; i < 2 * count; ++i)
                                                     loud += samples[i] != 0;
                                                 return true;
                                             });
    EXPECT_EQ(frames, 300u);
    EXPECT_EQ(loud, 0u);
}

TEST(Soundtrack, ASinkThatRefusesStopsTheRender) {
    const std::vector<uint8_t> image = twoNoteSong();
    Music music(image.data(), image.size());
    music.start(false);
    int calls = 0;
    const uint64_t frames =
        renderSoundtrack(music.player(), {}, [&](const int16_t*, uint32_t) { return ++calls < 3; });
    EXPECT_EQ(calls, 3);
    EXPECT_LT(frames, kLastEventFrame);
}

// The show's song ends with a chord, its bass and lead notes and a snare that
// have no note-off: two seconds after its last event they still sound. The whole-song render
// releases them there and ends once they have died away; until then it is
// the render that stopped with the tail, sample for sample.
TEST(Soundtrack, HeldNotesAreReleasedAfterTheTailAndTheSoundDiesAwayBeforeTheEnd) {
    auto renderEnd = [](uint64_t releaseLimitFrames, std::vector<int16_t>& out) {
        setLfoSeed(1);
        Music music(kShowSong, kShowSongSize);
        music.start(false);
        music.player().seek(100000);  // the notes before it are captured as sent
        SoundtrackLength length;
        length.releaseLimitFrames = releaseLimitFrames;
        return renderSoundtrack(music.player(), length, [&](const int16_t* pcm, uint32_t count) {
            out.insert(out.end(), pcm, pcm + 2 * size_t{count});
            return true;
        });
    };
    std::vector<int16_t> cut;
    const uint64_t cutFrames = renderEnd(0, cut);
    std::vector<int16_t> released;
    const uint64_t releasedFrames = renderEnd(60 * 44100, released);
    ASSERT_GT(releasedFrames, cutFrames);
    ASSERT_LT(releasedFrames, cutFrames + 60 * 44100);  // it died away before the limit
    EXPECT_TRUE(std::equal(cut.begin(), cut.end(), released.begin()));

    // The old end was a cut at a loud moment; the new one is reached by decay.
    auto peakOf = [](const std::vector<int16_t>& pcm, uint64_t from, uint64_t to) {
        int peak = 0;
        for (uint64_t i = 2 * from; i < 2 * to; ++i) peak = std::max(peak, std::abs(int{pcm[i]}));
        return peak;
    };
    EXPECT_GT(peakOf(cut, cutFrames - 441, cutFrames), 3000);  // above -21 dBFS
    for (uint64_t i = 2 * (releasedFrames - kSilentFrames); i < 2 * releasedFrames; ++i) {
        ASSERT_EQ(released[i], 0) << "frame " << i / 2;
    }
    EXPECT_NE(released[2 * (releasedFrames - kSilentFrames) - 1] |
                  released[2 * (releasedFrames - kSilentFrames) - 2],
              0);  // it ends as soon as the silence is long enough
    // From the release on, the sound only falls: each tenth of a second peaks
    // no higher than the one before (plus one step of rounding).
    int previous = peakOf(released, cutFrames, cutFrames + 4410);
    for (uint64_t from = cutFrames + 4410; from + 4410 <= releasedFrames; from += 4410) {
        const int peak = peakOf(released, from, from + 4410);
        EXPECT_LE(peak, previous + 1) << "at frame " << from;
        previous = peak;
    }
}

}  // namespace
}  // namespace velmora
