// The song image reader: well-formed images, the size limits, and malformed
// images that must be refused without reading outside them.
#include "song/song_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "song/song_data.h"
#include "song_fixture.h"

namespace velmora {
namespace {

using testing::encodeOrFail;
using testing::makePatch;
using testing::makeSong;

// Writes v little-endian, low byte first: 0x40000000 becomes 00 00 00 40 at at..at+3. There is no
// bounds check, so at + 3 must lie inside the image.
void putU32At(std::vector<uint8_t>& image, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) image[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A song that uses every stream kind on channel 2, with one tempo record.
SongData fullSong() {
    SongData song = makeSong();
    song.lengthTicks = 900;
    // Fields as the header test reads them back: tick 0, 400000 microseconds per quarter,
    // numerator 3, denominator 4, spare 8.
    song.tempos = {TempoChange{0, 400000, 3, 4, 8}};
    ChannelData& c = song.channels[2];
    // Each record is {tick, value a, value b}, with absolute ticks. The image stores the
    // differences between ticks, so this gives deltas 10, 10, 0, 880.
    c.notes = {{10, 60, 100}, {20, 60, 0}, {20, 62, 90}, {900, 62, 0}};
    c.programs = {{0, 0, 0}};
    c.bends = {{1, 0, 64}};
    c.controllers[5] = {{1, 12, 0}};
    // Index 6 is reported as "controller 7" in the messages below, one higher than the index.
    c.controllers[6] = {{1, 100, 0}};
    return song;
}

TEST(SongImageTest, ReadsStreamsHeaderAndSections) {
    const SongData song = fullSong();
    const std::vector<uint8_t> image = encodeOrFail(song);
    SongLayout layout;
    std::string error;
    ASSERT_TRUE(readSongImage(image.data(), image.size(), layout, &error)) << error;
    EXPECT_EQ(layout.ticksPerQuarter, 128u);
    EXPECT_EQ(layout.tickDivisor, 1280000u);
    EXPECT_EQ(layout.lengthTicks, 900u);
    ASSERT_EQ(layout.tempo.count, 1u);
    EXPECT_EQ(layout.tempoMicros(0), 400000u);
    EXPECT_EQ(layout.tempoNumerator(0), 3);
    EXPECT_EQ(layout.tempoDenominator(0), 4);
    EXPECT_EQ(layout.tempoSpare(0), 8);
    // An end offset equal to the size means the reader used every byte and found nothing after the
    // speech block.
    EXPECT_EQ(layout.endOffset, image.size());
    for (int ch = 0; ch < kChannelCount; ++ch) {
        EXPECT_EQ(layout.channels[ch].notes.count, ch == 2 ? 4u : 0u) << ch;
    }
    const ChannelStreams& c = layout.channels[2];
    // Deltas come from consecutive ticks: 10-0, 20-10, 20-20 and 900-20.
    EXPECT_EQ(c.notes.delta(0), 10u);
    EXPECT_EQ(c.notes.delta(1), 10u);
    EXPECT_EQ(c.notes.delta(2), 0u);
    EXPECT_EQ(c.notes.delta(3), 880u);
    // Value planes hold differences: 60, 0, +2, 0 and 100, -100, +90, -90.
    EXPECT_EQ(c.notes.byte(3, 2), 2);
    // A difference of -100 is stored as one unsigned byte: 256 - 100 = 156.
    EXPECT_EQ(c.notes.byte(4, 1), 156);
    EXPECT_EQ(c.controllers[6].count, 1u);
    EXPECT_EQ(c.controllers[0].count, 0u);
    // 23 comes from makeSong's globals; 22 is the smallest size the reader accepts.
    EXPECT_EQ(layout.globalsSize, 23u);
    // One patch: a 4-byte offset table and then the patch, whose bytes start at bank offset 4 (the
    // malformed cases below edit bank[4 + 88] and bank[4 + 89]).
    EXPECT_EQ(layout.bankSize, 94u);
    ASSERT_NE(layout.speechBase, nullptr);
    EXPECT_STREQ(layout.texts[0], "!hEH_lOW ");
    // makeSong has one text, so every later slot is null when a speech block is present.
    EXPECT_EQ(layout.texts[1], nullptr);
}

TEST(SongImageTest, DecodeGivesBackTheEncodedData) {
    const SongData song = fullSong();
    const std::vector<uint8_t> image = encodeOrFail(song);
    SongData decoded;
    std::string error;
    ASSERT_TRUE(decodeSong(image.data(), image.size(), decoded, &error)) << error;
    EXPECT_EQ(decoded, song);
}

TEST(SongImageTest, EveryTruncationIsRefused) {
    const std::vector<uint8_t> image = encodeOrFail(fullSong());
    // Every prefix, from the empty one up to one byte short, must fail and name a byte position.
    for (size_t length = 0; length < image.size(); ++length) {
        // A copy of exactly length bytes, so AddressSanitizer sees any read past it.
        std::vector<uint8_t> cut(image.begin(), image.begin() + length);
        SongLayout layout;
        std::string error;
        EXPECT_FALSE(readSongImage(cut.data(), cut.size(), layout, &error)) << length;
        EXPECT_NE(error.find("at byte"), std::string::npos) << error;
    }
}

TEST(SongImageTest, TruncationMessageNamesTheSection) {
    const std::vector<uint8_t> image = encodeOrFail(fullSong());
    SongLayout layout;
    ASSERT_TRUE(readSongImage(image.data(), image.size(), layout));
    // Layout pointers point into the buffer that was read, so subtracting image.data() gives their
    // byte offsets.
    auto at = [&](const void* p) {
        return static_cast<size_t>(static_cast<const uint8_t*>(p) - image.data());
    };
    const ChannelStreams& c = layout.channels[2];
    struct Case {
        const char* name;
        size_t length;
        const char* message;
    };
    // Each length is chosen so the cut falls inside the named section; the cases follow the
    // image's order, from header to speech block.
    const Case cases[] = {
        {"header", 6, "header"},
        {"tempo", 15, "tempo stream"},
        {"empty channel", at(c.notes.data) - 6, "channel 1 note count"},
        {"notes", at(c.notes.data) + 5, "channel 2 note stream"},
        {"programs", at(c.program.data) + 1, "channel 2 program stream"},
        {"bends", at(c.bend.data) + 2, "channel 2 pitch-bend stream"},
        {"controller", at(c.controllers[6].data) + 1, "channel 2 controller 7 stream"},
        {"globals size", at(layout.globals) - 2, "globals size"},
        {"globals", at(layout.globals) + 3, "globals block"},
        {"bank", at(layout.bank) + 10, "patch bank"},
        {"speech size", at(layout.bank) + 95, "speech block size"},
        {"speech", at(layout.speechBase) + 3, "speech block"},
    };
    for (const Case& k : cases) {
        std::vector<uint8_t> cut(image.begin(), image.begin() + k.length);
        std::string error;
        SongLayout out;
        EXPECT_FALSE(readSongImage(cut.data(), cut.size(), out, &error)) << k.name;
        EXPECT_NE(error.find(k.message), std::string::npos) << k.name << ": " << error;
        // The byte named is where the cut section starts, inside what is left.
        const size_t at = error.find("at byte ");
        ASSERT_NE(at, std::string::npos) << error;
        // 8 skips the text "at byte ". The reported position must lie within the cut prefix, not
        // at the full section's end.
        EXPECT_LE(std::stoul(error.substr(at + 8)), k.length) << k.name << ": " << error;
    }
}

// Each case breaks one thing in an otherwise valid song and must be refused with
// a message containing the phrase.
TEST(SongImageTest, RefusesMalformedImages) {
    struct Case {
        const char* name;
        std::function<void(SongData&)> editSong;
        std::function<void(std::vector<uint8_t>&, const SongLayout&)> editImage;
        const char* message;
    };
    auto noSong = [](SongData&) {};
    // A null std::function, so the loop below skips image editing for these cases.
    const std::nullptr_t noImage = nullptr;
    const Case cases[] = {
        {"ticks per quarter 0", [](SongData& s) { s.ticksPerQuarter = 0; }, noImage,
         "ticks per quarter is 0"},
        {"denominator 0",
         [](SongData& s) {
             s.tempos = {TempoChange{0, 500000, 4, 0, 0}};
         },
         noImage, "denominator of 0"},
        {"no whole beat per bar",
         [](SongData& s) {
             s.tempos = {TempoChange{0, 500000, 1, 8, 0}};
         },
         noImage, "less than one beat per bar"},
        {"huge length", [](SongData& s) { s.ticksPerQuarter = 1, s.lengthTicks = 0x1FFFFFFF; },
         noImage, "grid points"},
        {"note count beyond the image", noSong,
         [](std::vector<uint8_t>& image, const SongLayout&) {
             // The tempo count occupies bytes 8..11, and one 10-byte tempo record follows it, so
             // channel 0's note count starts at byte 12 + 10 = 22.
             putU32At(image, 12 + 10, 0xFFFFFFFF);
         },
         "channel 0 note stream needs"},
        {"tempo count beyond the image", noSong,
         [](std::vector<uint8_t>& image, const SongLayout&) { putU32At(image, 8, 0x40000000); },
         "tempo stream needs"},
        {"globals below 22", [](SongData& s) { s.globals.assign(21, 0); }, noImage,
         "globals block of 21"},
        {"globals 16385", [](SongData& s) { s.globals.assign(16385, 0); }, noImage,
         "globals block of 16385"},
        {"bank 1048577", [](SongData& s) { s.bank.resize(1048577, 0); }, noImage,
         "patch bank of 1048577"},
        {"bank without table", [](SongData& s) { s.bank.assign(3, 0); }, noImage,
         "no patch offset table"},
        {"first offset not a table", [](SongData& s) { s.bank[0] = 6; }, noImage, "first offset 6"},
        {"patch outside the bank",
         [](SongData& s) {
             s.bank = layOutBank({makePatch(), makePatch()});
             // Overwrites the low byte of the second table entry, patch 1's offset, so it points
             // past the end of the two-patch bank.
             s.bank[4] = 200;
         },
         noImage, "patch 1 at bank offset 200 lies outside"},
        {"routes past the bank", [](SongData& s) { s.bank[4 + 89] = 1; }, noImage,
         "modulation routes"},
        {"program beyond the bank",
         [](SongData& s) {
             s.channels[3].notes = {{0, 60, 100}};
             // The bank holds only patch 0, so selecting program 1 at tick 5 is out of range.
             s.channels[3].programs = {{0, 0, 0}, {5, 1, 0}};
         },
         noImage, "channel 3 selects program 1 but the bank holds 1"},
        {"note above 127", [](SongData& s) { s.channels[2].notes[2].a = 128; }, noImage,
         "channel 2 note stream record 2 has the value 128; message data must be 0..127"},
        {"velocity above 127", [](SongData& s) { s.channels[2].notes[0].b = 200; }, noImage,
         "channel 2 note stream record 0 has the value 200"},
        {"controller value above 127", [](SongData& s) { s.channels[2].controllers[6][0].a = 255; },
         noImage, "channel 2 controller 7 stream record 0 has the value 255"},
        {"program above 127", [](SongData& s) { s.channels[2].programs[0].a = 130; }, noImage,
         "channel 2 program stream record 0 has the value 130"},
        {"global parameter above 127", [](SongData& s) { s.globals[21] = 128; }, noImage,
         "global parameter 21 is 128"},
        {"patch parameter above 127", [](SongData& s) { s.bank[4 + 88] = 200; }, noImage,
         "patch 0 byte 88 is 200"},
        {"more than 256 texts",
         [](SongData& s) { s.speech = layOutSpeech(std::vector<std::string>(257, "a")); }, noImage,
         "257 texts"},
        {"text offsets past the block", [](SongData& s) { s.speech = {3, 0, 0, 0, 8, 0, 0, 0}; },
         noImage, "offsets run past"},
        {"text outside the block", [](SongData& s) { s.speech[4] = 200; }, noImage,
         "outside the block"},
        {"text without NUL", [](SongData& s) { s.speech.back() = 'x'; }, noImage,
         "no terminating NUL"},
        {"speech block shorter than its count",
         [](SongData& s) {
             // Two bytes cannot hold the block's 4-byte text count.
             s.speech = {1, 0};
         },
         noImage, "has no text count"},
        {"ticks past the last usable tick",
         [](SongData& s) {
             // Every note sits at tick 0, so the encoder writes zero deltas that the edit then
             // overwrites; nonzero values keep the records valid apart from their timing.
             s.channels[5].notes.assign(257, SongEvent{0, 1, 1});
         },
         [](std::vector<uint8_t>& image, const SongLayout& layout) {
             // 257 deltas of 0xFFFFFF pass 2^32 - 1 at the last record.
             const size_t at = layout.channels[5].notes.data - image.data();
             // After 256 records the total is 256 x 16777215 = 4294967040, still under 4294967294.
             // The 257th record, index 256, reaches 4311744255.
             std::fill(image.begin() + at, image.begin() + at + 3 * 257, 0xFF);
         },
         "channel 5 note stream record 256 lies past tick 4294967294"},
        {"speech block beyond the image", noSong,
         [](std::vector<uint8_t>& image, const SongLayout& layout) {
             // The size field is the 4 bytes just before speechBase; 4000 is more than the bytes
             // left after it.
             putU32At(image, layout.speechBase - image.data() - 4, 4000);
         },
         "speech block needs"},
    };
    for (const Case& k : cases) {
        SongData song = fullSong();
        k.editSong(song);
        std::vector<uint8_t> image;
        // The encoder accepts every one of these songs, so any refusal comes from the reader
        // alone.
        ASSERT_TRUE(encodeSong(song, image, nullptr)) << k.name;
        if (k.editImage) {
            SongLayout valid;
            // Image edits need the section offsets, so the unedited image is read first and its
            // layout is passed to the edit.
            ASSERT_TRUE(readSongImage(image.data(), image.size(), valid)) << k.name;
            k.editImage(image, valid);
        }
        SongLayout layout;
        std::string error;
        EXPECT_FALSE(readSongImage(image.data(), image.size(), layout, &error)) << k.name;
        EXPECT_NE(error.find(k.message), std::string::npos) << k.name << ": " << error;
        EXPECT_NE(error.find("at byte"), std::string::npos) << k.name << ": " << error;
    }
}

TEST(SongImageTest, SizeLimitsAreInclusive) {
    SongData globals = fullSong();
    // 16384 globals and a 1048576-byte bank are the largest sizes accepted, and 22 globals the
    // smallest; the cases just outside them are refused above.
    globals.globals.assign(16384, 7);
    SongData bank = fullSong();
    bank.bank.resize(1048576, 0);
    SongData smallest = fullSong();
    smallest.globals.assign(22, 0);
    for (const SongData* song : {&globals, &bank, &smallest}) {
        const std::vector<uint8_t> image = encodeOrFail(*song);
        SongLayout layout;
        std::string error;
        // The limits are inclusive: each boundary size must be read back exactly.
        EXPECT_TRUE(readSongImage(image.data(), image.size(), layout, &error)) << error;
        EXPECT_EQ(layout.globalsSize, song->globals.size());
        EXPECT_EQ(layout.bankSize, song->bank.size());
    }
}

TEST(SongImageTest, SpeechBlockSizes) {
    struct Case {
        const char* name;
        uint32_t size;
        bool valid;
    };
    // 8191 is the largest block that is read. A size of 0 or 8192 is accepted but treated as
    // having no block.
    const Case cases[] = {{"0", 0, false}, {"8191", 8191, true}, {"8192", 8192, false}};
    for (const Case& k : cases) {
        SongData song = fullSong();
        if (k.valid) {
            song.speech = layOutSpeech({"!a", "!b"});
            // Pads the two laid-out texts with zeros up to exactly k.size bytes.
            song.speech.resize(k.size, 0);
        } else {
            // An invalid size is not used to read anything: no block follows.
            song.speech.clear();
            song.speechSize = k.size;
        }
        const std::vector<uint8_t> image = encodeOrFail(song);
        SongLayout layout;
        std::string error;
        ASSERT_TRUE(readSongImage(image.data(), image.size(), layout, &error)) << k.name << error;
        if (k.valid) {
            EXPECT_NE(layout.speechBase, nullptr) << k.name;
            EXPECT_STREQ(layout.texts[1], "!b") << k.name;
            EXPECT_EQ(layout.texts[2], nullptr) << k.name;
        } else {
            EXPECT_EQ(layout.speechBase, nullptr) << k.name;
            // With no block, every slot holds the same single-space text instead of null.
            for (const char* text : layout.texts) ASSERT_STREQ(text, " ") << k.name;
        }
    }
}

TEST(SongImageTest, FailedReadLeavesLayoutUntouched) {
    const std::vector<uint8_t> good = encodeOrFail(fullSong());
    SongLayout layout;
    // layout keeps pointers into good, so good must outlive every check on layout below.
    ASSERT_TRUE(readSongImage(good.data(), good.size(), layout));
    const uint8_t* globals = layout.globals;
    SongData broken = fullSong();
    broken.globals.assign(16385, 0);
    const std::vector<uint8_t> bad = encodeOrFail(broken);
    // Only the globals size is broken, so the reader gets past the channel streams before
    // refusing; the fields checked below must still hold the earlier, successful read.
    EXPECT_FALSE(readSongImage(bad.data(), bad.size(), layout));
    EXPECT_EQ(layout.globals, globals);
    EXPECT_EQ(layout.globalsSize, 23u);
    EXPECT_EQ(layout.channels[2].notes.count, 4u);
}

}  // namespace
}  // namespace velmora
