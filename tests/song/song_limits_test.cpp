// The tempos, lengths, event intervals and speech blocks the player can honour:
// one table of songs just inside and just outside each limit, read as an image
// and compiled from source. Both must agree, with the same message for a refused
// song.
#include <gtest/gtest.h>

#include <functional>

#include "formats/song_source.h"
#include "song/song_image.h"
#include "song_fixture.h"

namespace velmora {
namespace {

using testing::encodeOrFail;
using testing::makeSong;

TEST(SongLimitsTest, ImageAndSourceAcceptTheSameSongs) {
    struct Case {
        const char* name;
        std::function<void(SongData&)> edit;
        const char* message;  // nullptr: accepted
    };
    auto tempo = [](uint32_t micros) {
        return [micros](SongData& s) { s.tempos = {TempoChange{0, micros, 4, 4, 0}}; };
    };
    auto length = [](uint32_t ticksPerQuarter, uint32_t lengthTicks) {
        return [=](SongData& s) {
            s.ticksPerQuarter = ticksPerQuarter;
            s.lengthTicks = lengthTicks;
        };
    };
    auto notesApart = [](uint32_t ticks) {
        return [ticks](SongData& s) {
            s.ticksPerQuarter = 1;
            s.tempos = {TempoChange{0, 4294967, 4, 4, 0}};
            s.channels[0].notes = {{0, 60, 100}, {ticks, 60, 0}};
            s.lengthTicks = ticks;
        };
    };
    const char* kTempoRange = "microseconds per quarter is outside 1..4294967";
    const Case cases[] = {
        {"tempo 0: a beat in no time", tempo(0), kTempoRange},
        {"tempo 1", tempo(1), nullptr},
        // 1000 x tempo, the grid's milliseconds, still fits 32 bits...
        {"tempo 4294967", tempo(4294967), nullptr},
        // ...and no longer does: note times wrap.
        {"tempo 4294968", tempo(4294968), kTempoRange},
        // 441 x tempo, the tick rate, wraps from here on.
        {"tempo 9739155", tempo(9739155), kTempoRange},
        {"tempo 4294967295", tempo(0xFFFFFFFF), kTempoRange},
        // One tick per quarter: 8 grid points per tick, at most 2^20 in all.
        {"grid of 1048569 points", length(1, 131071), nullptr},
        {"grid of 1048577 points", length(1, 131072), "gives 1048577 grid points"},
        // Ticks x 8 wraps to 0 here: the grid would have one point.
        {"length 536870912 at 1 tick per quarter", length(1, 536870912),
         "lies more than 536870911 ticks after the last tempo change"},
        // With the largest division the grid stays small, so only the wrap counts.
        {"length 536870911 at 429496 ticks per quarter", length(429496, 536870911), nullptr},
        {"length 536870912 at 429496 ticks per quarter", length(429496, 536870912),
         "lies more than 536870911 ticks after the last tempo change"},
        {"length after a late tempo change",
         [](SongData& s) {
             s.tempos = {TempoChange{0, 500000, 4, 4, 0}, TempoChange{1000000, 500000, 4, 4, 0}};
             s.ticksPerQuarter = 429496;
             s.lengthTicks = 1000000 + 536870911;
         },
         nullptr},
        // At 1 tick per quarter and the slowest tempo a tick lasts 189408 frames: the
        // player counts at most 4294967294 frames from one event to the next.
        {"events 22675 ticks apart at the slowest tempo", notesApart(22675), nullptr},
        {"events 22676 ticks apart at the slowest tempo", notesApart(22676),
         "events at ticks 0 and 22676 lie 4295016821 frames apart at 4294967 microseconds per "
         "quarter, more than the player counts"},
        // Wide gaps in one stream that other events split, or that a faster tempo
        // covers, are timed interval by interval.
        {"a gap split by another channel",
         [&](SongData& s) {
             notesApart(30000)(s);
             s.channels[1].notes = {{15000, 60, 100}, {15001, 60, 0}};
         },
         nullptr},
        {"a gap at a faster tempo",
         [&](SongData& s) {
             notesApart(60000)(s);
             s.tempos.push_back(TempoChange{20000, 1000, 4, 4, 0});
             s.channels[1].notes = {{20000, 60, 100}, {20001, 60, 0}};
         },
         nullptr},
        {"a gap at the slow tempo before a faster one",
         [&](SongData& s) {
             notesApart(60000)(s);
             s.tempos.push_back(TempoChange{30000, 1000, 4, 4, 0});
         },
         "events at ticks 0 and 30000 lie"},
        {"length on the last tempo change",
         [](SongData& s) {
             s.tempos = {TempoChange{100, 500000, 4, 4, 0}};
             s.lengthTicks = 100;
         },
         nullptr},
        {"length before the last tempo change",
         [](SongData& s) {
             s.tempos = {TempoChange{100, 500000, 4, 4, 0}};
             s.lengthTicks = 99;
         },
         "length 99 lies before the tempo change at tick 100"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SongData song = makeSong();
        song.channels[0].notes = {{0, 60, 100}, {1, 60, 0}};
        k.edit(song);
        const std::vector<uint8_t> image = encodeOrFail(song);
        SongLayout layout;
        std::string imageError;
        const bool imageOk = readSongImage(image.data(), image.size(), layout, &imageError);

        std::vector<uint8_t> compiled;
        std::string sourceError;
        const bool sourceOk =
            compileSongSource(writeSongSource(song), "limits.song", compiled, &sourceError);
        if (k.message == nullptr) {
            EXPECT_TRUE(imageOk) << imageError;
            EXPECT_TRUE(sourceOk) << sourceError;
            EXPECT_EQ(compiled, image);
        } else {
            EXPECT_FALSE(imageOk);
            EXPECT_FALSE(sourceOk);
            EXPECT_NE(imageError.find(k.message), std::string::npos) << imageError;
            EXPECT_NE(sourceError.find(k.message), std::string::npos) << sourceError;
            // The same words after the place: "bad song image at byte N: " in the
            // image, "file:LINE: " in the source.
            auto words = [](const std::string& error) {
                return error.substr(error.find(": ") + 2);
            };
            EXPECT_EQ(words(imageError), words(sourceError));
        }
    }
}

// A speech block of 8192 bytes or more is, by its size field, a request for the
// default texts: the image reader skips it. The source refuses texts that would
// take that much, so they are never silently replaced; `size` still asks for the
// defaults.
TEST(SongLimitsTest, SpeechTextsMustFitTheBlock) {
    // One text of n characters gives a block of 4 + 4 + n + 1 bytes.
    auto textSource = [](size_t characters) {
        return "patch 0\nspeech\n  text \"" + std::string(characters, 'a') + "\"\n";
    };
    std::vector<uint8_t> image;
    std::string error;
    ASSERT_TRUE(compileSongSource(textSource(8191 - 9), "speech.song", image, &error)) << error;
    SongLayout layout;
    ASSERT_TRUE(readSongImage(image.data(), image.size(), layout, &error)) << error;
    EXPECT_EQ(layout.speechSize, 8191u);
    EXPECT_EQ(std::string(layout.texts[0]), std::string(8191 - 9, 'a'));

    std::string rawBytes = "patch 0\nspeech\n";
    for (int line = 0; line < 8192 / 16; ++line) {
        rawBytes += "  bytes";
        for (int i = 0; i < 16; ++i) rawBytes += " 00";
        rawBytes += "\n";
    }
    const std::string refused[] = {textSource(8192 - 9), rawBytes};
    for (const std::string& source : refused) {
        EXPECT_FALSE(compileSongSource(source, "speech.song", image, &error));
        EXPECT_NE(error.find("speech block of 8192 bytes is larger than 8191"), std::string::npos)
            << error;
    }
    ASSERT_TRUE(compileSongSource("patch 0\nspeech\n  size 8192\n", "speech.song", image, &error))
        << error;
    ASSERT_TRUE(readSongImage(image.data(), image.size(), layout, &error)) << error;
    EXPECT_EQ(layout.speechBase, nullptr);
}

}  // namespace
}  // namespace velmora
