// The song source: compiling text to images, decompiling images to text (and
// back to the same bytes), and errors that name their line.
#include "formats/song_source.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "formats/song_file.h"
#include "song/show_song.h"
#include "song_fixture.h"

namespace velmora {
namespace {

using testing::encodeOrFail;
using testing::makePatch;
using testing::makeSong;
using Bytes = std::vector<uint8_t>;

// Parses under the name "test.song" so errors read "test.song:N:". A failed parse is recorded as a
// non-fatal failure with its message, and the song is returned as the parser left it, so the test
// goes on.
SongData compileOrFail(const std::string& text) {
    SongData song;
    std::string error;
    EXPECT_TRUE(parseSongSource(text, "test.song", song, &error)) << error;
    return song;
}

// A song with tempo and signature changes and every stream kind on two channels.
SongData tempoChangeSong() {
    // Holds edge cases the round trip must keep as written. Two tempo entries share tick 1024, the
    // program and controller streams repeat a tick, and channel 15's single note sits on 16777215,
    // the largest tick the source accepts (see ErrorsNameTheirLine).
    SongData song = makeSong();
    song.lengthTicks = 5000;
    song.tempos = {{0, 500000, 4, 4, 8},
                   {1024, 400000, 3, 4, 0},
                   {1024, 300000, 7, 8, 255},
                   {4000, 600000, 4, 4, 1}};
    ChannelData& a = song.channels[0];
    a.notes = {{0, 60, 100}, {10, 60, 0}, {10, 127, 127}, {4999, 127, 0}};
    a.programs = {{0, 0, 0}, {0, 0, 0}};
    a.bends = {{3, 127, 127}, {3000, 0, 0}};
    a.controllers[2] = {{7, 1, 0}, {7, 2, 0}, {9, 127, 0}};
    ChannelData& b = song.channels[15];
    b.notes = {{16777215, 1, 1}};
    return song;
}

TEST(SongSourceTest, ImageToSourceToImageIsIdentical) {
    struct Case {
        const char* name;
        Bytes image;
    };
    std::vector<Case> cases;
    cases.push_back({"show", Bytes(kShowSong, kShowSong + kShowSongSize)});
    cases.push_back({"tempo changes", encodeOrFail(tempoChangeSong())});
    SongData odd = tempoChangeSong();
    odd.globals.assign(40, 3);  // extra bytes after the 22
    // Patches stored in reverse order: not the usual layout, kept as bytes.
    odd.bank = {12, 0, 0, 0, 12, 0, 0, 0, 12, 0, 0, 0};
    odd.bank.resize(12 + 90, 9);
    odd.bank[12 + 89] = 0;
    // The texts need escaping to survive: a double quote, a backslash, a control byte, a byte
    // above 127, and one empty text.
    odd.speech = layOutSpeech({"a \"quoted\" \\ text", "\x01\xff", ""});
    odd.tail = {1, 2, 3};
    cases.push_back({"unusual layouts", encodeOrFail(odd)});
    SongData padded = makeSong();
    // 8191 is also the largest speech block the parser accepts ("larger than 8191" in
    // ErrorsNameTheirLine).
    padded.speech.resize(8191, 0);  // texts followed by padding
    cases.push_back({"padded speech", encodeOrFail(padded)});
    SongData noSpeech = makeSong();
    noSpeech.speech.clear();
    // A declared speech size with no speech bytes behind it, and a tail that starts with zeros.
    // Neither may be inferred away on the way back.
    noSpeech.speechSize = 9000;
    noSpeech.tail = {0, 0, 7};
    cases.push_back({"speech size 9000", encodeOrFail(noSpeech)});
    SongData routes = makeSong();
    Bytes patch = makePatch(3);
    // The route bytes include 200 and 255, beyond the 0..127 the named parameters take. Patch
    // bytes 0..88 are all distinct (127 down to 39), so a byte written to the wrong place cannot
    // go unnoticed.
    const uint8_t routeBytes[] = {0, 0, 88, 12, 127, 200, 255, 64, 59};
    std::copy(std::begin(routeBytes), std::end(routeBytes), patch.begin() + 90);
    for (int i = 0; i < 89; ++i) patch[i] = static_cast<uint8_t>(127 - i);
    routes.bank = layOutBank({patch, makePatch(), makePatch(1)});
    cases.push_back({"patch bytes and routes", encodeOrFail(routes)});

    for (const Case& k : cases) {
        std::string source;
        std::string error;
        ASSERT_TRUE(decompileSong(k.image.data(), k.image.size(), source, &error))
            << k.name << error;
        Bytes again;
        ASSERT_TRUE(compileSongSource(source, k.name, again, &error)) << k.name << ": " << error;
        EXPECT_EQ(again, k.image) << k.name << "\n" << source;
    }
}

// With 128 ticks per quarter, a play without "every" repeats the pattern at its length: 1000, then
// 1000+512=1512. "every 100" puts copies at 3000 and 3100. Each hit is a note-on plus a note-off
// after its duration, e.g. 1000+47=1047.
TEST(SongSourceTest, PatternsHitsAndSameTickOrder) {
    const SongData song = compileOrFail(R"(
song
  ticks_per_quarter 128
pattern beat 512
  hit 0 36 100 47
  hit 47 37 90 47          # the kick's off and the snare's on share tick 47
  controller 1:2:0 7 80
channel 3
  note 0 50 1
  play beat 1000 times 2
  play beat 3000 every 100 times 2
patch 0
)");
    // At a shared tick the earlier hit's note-off comes before the later hit's note-on: at 1047,
    // (36,0) precedes (37,90).
    const std::vector<SongEvent> notes = {
        {0, 50, 1},      {1000, 36, 100}, {1047, 36, 0},  {1047, 37, 90},  {1094, 37, 0},
        {1512, 36, 100}, {1559, 36, 0},   {1559, 37, 90}, {1606, 37, 0},   {3000, 36, 100},
        {3047, 36, 0},   {3047, 37, 90},  {3094, 37, 0},  {3100, 36, 100}, {3147, 36, 0},
        {3147, 37, 90},  {3194, 37, 0}};
    EXPECT_EQ(song.channels[3].notes, notes);
    // Controller 7 is stored in controllers[6]. 1:2:0 is one quarter (128 ticks) into each copy,
    // so the copies give 1128, 1640, 3128 and 3228.
    const std::vector<SongEvent> volume = {
        {1128, 80, 0}, {1640, 80, 0}, {3128, 80, 0}, {3228, 80, 0}};
    EXPECT_EQ(song.channels[3].controllers[6], volume);
    EXPECT_EQ(song.lengthTicks, 3228u);  // no length given: the last event
}

// At 100 ticks per quarter a 4/4 bar is 400 ticks. So 3:1:0=800 and 5:1:0=1600, and
// 4:4:50=1200+300+50=1550. From 1600 the bars are 3/4, 300 ticks each: 5:2:10=1710, 6:1:0=1900,
// 7:1:0=2200.
TEST(SongSourceTest, BarBeatTickFollowsTheTimeSignatures) {
    const SongData song = compileOrFail(R"(
song
  ticks_per_quarter 100
  tempo 0 500000 4/4
  tempo 3:1:0 400000 4/4   # a tempo change alone moves no bar line
  tempo 5:1:0 500000 3/4
  length 7:1:0
channel 0
  note 1:1:0 1 1
  note 4:4:50 2 1
  note 5:2:10 3 1
  note 6:1:0 4 1
)");
    ASSERT_EQ(song.tempos.size(), 3u);
    EXPECT_EQ(song.tempos[1].tick, 800u);
    EXPECT_EQ(song.tempos[2].tick, 1600u);
    const uint32_t ticks[] = {0, 1550, 1710, 1900};
    ASSERT_EQ(song.channels[0].notes.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(song.channels[0].notes[i].tick, ticks[i]) << i;
    EXPECT_EQ(song.lengthTicks, 2200u);
}

// The same name can land on different bytes: compressor_output_gain is global byte 21 but patch
// byte 87. "extra" appends raw bytes after the 22 named globals.
TEST(SongSourceTest, NamedParametersLandOnTheirBytes) {
    const SongData song = compileOrFail(R"(
globals
  reverb_decay 1
  master_low_pass 127
  compressor_output_gain 64
  extra 5 6
patch 0
  pan 10
  restart_mode 2
  output_level 90
  compressor_output_gain 70
  polyphony 3
  route controller_7 127 output_level
  route key_tracking 0 filter1_cutoff
  route 13 64 120
patch 1
speech
  text "!a"
  text "b\x7f"
)");
    Bytes globals(22, 0);
    globals[0] = 1;
    globals[12] = 127;
    globals[21] = 64;
    globals.push_back(5);
    globals.push_back(6);
    EXPECT_EQ(song.globals, globals);
    // Routes are stored as triples from byte 90 on: source, amount, destination. Named
    // destinations take their parameter's byte (output_level gives 59, filter1_cutoff gives 21),
    // and a route given as plain numbers, 13 64 120, is copied through.
    Bytes patch0 = makePatch(3);
    patch0[0] = 10;
    patch0[58] = 2;
    patch0[59] = 90;
    patch0[87] = 70;
    patch0[88] = 3;
    const uint8_t routes[] = {7, 127, 59, 12, 0, 21, 13, 64, 120};
    std::copy(std::begin(routes), std::end(routes), patch0.begin() + 90);
    // A patch section with no lines compiles to 90 zero bytes.
    Bytes patch1(90, 0);
    EXPECT_EQ(song.bank, layOutBank({patch0, patch1}));
    EXPECT_EQ(song.speech, layOutSpeech({"!a", "b\x7f"}));
}

TEST(SongSourceTest, ErrorsNameTheirLine) {
    struct Case {
        std::string source;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"# intro\nbogus\n", 2, "outside any section"},
        {"channel 0\n  nope 0 1 2\n", 2, "unknown event 'nope'"},
        {"channel 0\n  note 0 60 128\n", 2, "velocity must be 0..127, not 128"},
        {"channel 0\n  note 0 60\n", 2, "expected: note TIME NOTE VELOCITY"},
        {"channel 16\n", 1, "channel must be 0..15"},
        {"channel 0\n  note 0 1 1\n  controller 0 8 1\n", 3, "controller number must be 1..7"},
        {"patch 0\npatch 2\n", 2, "patches are numbered from 0"},
        {"channel 0\n  note 0 1 1\n  play x 0\n", 3, "pattern 'x' is not defined above"},
        {"patch 0\nchannel 2\n  note 0 1 1\n  program 5 1\n", 4, "program 1 has no patch"},
        {"patch 0\n\nchannel 2\n  program 5 0\n", 3, "has events but no notes"},
        {"channel 0\n  note 1:0:0 1 1\n", 2, "beat must be 1.."},
        {"speech\n  text \"abc\n", 2, "no closing quote"},
        {"patch 0\nchannel 0\n  note 0 1 1\n\n  note 16777216 1 0\n", 5,
         "more than 16777215 ticks"},
        {"patch 0\n  loudness 3\n", 2, "unknown patch parameter 'loudness'"},
        {"patch 0\n  pan 128\n", 2, "pan must be 0..127"},
        {"patch 0\n  route wind 64 pan\n", 2, "unknown modulation source 'wind'"},
        {"globals\n  delay 3\n", 2, "unknown global parameter 'delay'"},
        {"tail\n  bytes 0g\n", 2, "'0g' is not a hex byte"},
        {"speech\n  text \"a\"\n  bytes 00\n", 3, "cannot be mixed"},
        {"song\n  tempo 0 500000 1/8\n", 2, "less than one quarter per bar"},
        {"song\n  tempo 0 500000 4/0\n", 2, "denominator must be 1..255"},
        {"pattern p 0\n", 1, "pattern length must be 1.."},
        {"channel 0\n  note 4294967295 1 1\n", 2, "time must be 0..4294967294"},
        {"pattern p 1\n  note 0 1 1\n  note 0 1 0\nchannel 0\n  play p 0 times 1000000\n"
         "  play p 0 times 1000000\n  play p 0 times 1000000\n",
         7, "more than 4000000 events"},
        // Repeating an empty pattern costs time though it adds no event.
        {"pattern empty 1\nchannel 0\n  note 0 1 1\n  play empty 0 times 1000000\n"
         "  play empty 0 times 1000000\n  play empty 0 times 1000000\n"
         "  play empty 0 times 1000000\n  play empty 0 times 1\n",
         8, "more than 4000000 events"},
        {"song\n  tempo 100 500000 4/4\n  tempo 99 500000 4/4\n", 3,
         "tempo at tick 99 comes before the one above it (tick 100)"},
        {"song\n  tempo 2:1:0 500000 3/4\n  tempo 1:2:0 500000 4/4\n", 3,
         "tempo lines go in time order"},
        // Unknown names come with the nearest valid ones, of the right kind.
        {"patch 0\n  amp_gain 3\n", 2, "'amp_gain' (did you mean amp_env_gain?)"},
        {"patch 0\n  cutoff 3\n", 2, "(did you mean filter1_cutoff or filter2_cutoff?)"},
        {"patch 0\n  osc_level 3\n", 2, "(did you mean osc1_level, osc2_level or osc3_level?)"},
        {"patch 0\n  route velocty 96 transpose\n", 2, "'velocty' (did you mean velocity?)"},
        {"patch 0\n  route velocity 96 transpos\n", 2,
         "route destination 'transpos' (did you mean transpose?)"},
        {"patch 0\n  reverb_decay 3\n", 2, "'reverb_decay' is a global parameter"},
        {"globals\n  reverb_decy 3\n", 2, "'reverb_decy' (did you mean reverb_decay?)"},
        {"globals\n  polyphony 3\n", 2, "'polyphony' is a patch parameter"},
        {"channel 0\n  hti 0 60 100 10\n", 2, "unknown event 'hti' (did you mean hit?)"},
        {"sogn\n", 1, "'sogn' outside any section (did you mean song?)"},
        {"speech\n  txt \"a\"\n", 2, "(did you mean text?)"},
        // Speech errors name their line too.
        {"patch 0\nspeech\n  size 3\n", 3, "speech size 3 asks for a block of 3 bytes"},
        {"speech\n  text \"" + std::string(8200, 'a') + "\"\n", 2, "larger than 8191"},
    };
    for (const Case& k : cases) {
        SongData song;
        std::string error;
        EXPECT_FALSE(parseSongSource(k.source, "test.song", song, &error)) << k.source;
        const std::string where = "test.song:" + std::to_string(k.line) + ":";
        // An rfind from position 0 that returns 0 means the error starts with "test.song:N:", so
        // the line number is checked exactly and not merely found somewhere.
        EXPECT_EQ(error.rfind(where, 0), 0u) << k.source << "\n" << error;
        EXPECT_NE(error.find(k.message), std::string::npos) << k.source << "\n" << error;
    }
}

// Mistakes a musician makes, each on a song of one line more than a good one:
// a refusal or a warning that says what to write instead. The good song itself
// gives no warning.
TEST(SongSourceTest, MistakesAreSaidWithWhatToWriteInstead) {
    const std::string good =
        "song\n  ticks_per_quarter 96\n  tempo 0 500000 4/4\n"
        "patch 0\n  osc1_waveform 3\n  osc1_level 100\n  amp_env_gain 127\n"
        "  output_level 100\n  polyphony 1\n"
        "speech\n  text \"!hEH_lOW \"\n"
        "channel 0\n  program 0 0\n  hit 1:4:0 60 100 10\n";
    struct Case {
        const char* name;
        std::string line;  // inserted after the line that starts with `after`
        const char* after;
        bool refused;
        int line_number;
        const char* message;
    };
    const Case cases[] = {
        {"a beat past the bar", "  hit 1:5:0 60 100 10\n", "  hit", true, 15,
         "beat 5 of time '1:5:0' is past the 4 beats of bar 1: the time it reaches is 2:1:0"},
        {"a beat past a bar of a pattern", "pattern p 96\n  hit 1:5:0 60 100 10\n", "  hit", true,
         16, "past the 4 beats of bar 1"},
        {"beats per minute for microseconds", "  tempo 1:3:0 120 4/4\n", "  tempo", false, 4,
         "tempo of 120 microseconds per quarter is 500000 beats per minute; the tempo is in "
         "microseconds per quarter: for 120 beats per minute write 500000"},
        {"letters that are no phoneme", "  text \"hello wxrld\"\n", "  text", false, 12,
         "letters that begin no phoneme play as pauses ('o' at 5, 'x' at 8)"},
        {"a patch without gain",
         "patch 1\n  osc1_waveform 3\n  osc1_level 100\n"
         "  output_level 100\n  polyphony 1\n",
         "  polyphony", false, 10,
         "patch 1 can make no sound: amp_env_gain 0 is silent (give amp_env_gain 127)"},
        {"a patch without oscillators",
         "patch 1\n  amp_env_gain 127\n  output_level 100\n"
         "  polyphony 1\n",
         "  polyphony", false, 10, "patch 1 can make no sound: no oscillator sounds"},
        {"a patch without voices",
         "patch 1\n  osc1_waveform 3\n  osc1_level 100\n"
         "  amp_env_gain 127\n  output_level 100\n",
         "  polyphony", false, 10, "patch 1 can make no sound: polyphony 0 plays no note"},
    };
    auto withLine = [&](const Case& k) {
        const size_t at = good.find('\n', good.find(k.after)) + 1;
        return good.substr(0, at) + k.line + good.substr(at);
    };
    SongData song;
    std::string error;
    std::vector<std::string> warnings;
    ASSERT_TRUE(parseSongSource(good, "good.song", song, &error, &warnings)) << error;
    // The streamed message is built only when the expectation fails, so front() is called only
    // when warnings is non-empty.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const std::string source = withLine(k);
        error.clear();
        warnings.clear();
        const bool compiled = parseSongSource(source, "one.song", song, &error, &warnings);
        EXPECT_EQ(compiled, !k.refused) << error;
        // A refused song is judged by its error and must give no warning. A compiled one is judged
        // by its single warning, prefixed "one.song:N: warning: " rather than "one.song:N: ".
        const std::string said = k.refused ? error : (warnings.empty() ? "" : warnings.front());
        EXPECT_EQ(warnings.size(), k.refused ? 0u : 1u);
        const std::string where =
            "one.song:" + std::to_string(k.line_number) + ":" + (k.refused ? " " : " warning: ");
        EXPECT_EQ(said.rfind(where, 0), 0u) << said << "\n" << source;
        EXPECT_NE(said.find(k.message), std::string::npos) << said;
    }
}

TEST(SongSourceTest, CompileRefusesWhatTheImageCannotHold) {
    std::string error;
    Bytes image;
    // No patch at all: the synthesizer reads program 0 of every channel, so the
    // message says what to add (not the bank's missing offset table).
    EXPECT_FALSE(compileSongSource("song\n  length 10\n", "empty.song", image, &error));
    // This error has no line number, only the file name and a space.
    EXPECT_EQ(error.rfind("empty.song: ", 0), 0u) << error;
    EXPECT_NE(error.find("the song has no patch: add a patch section"), std::string::npos) << error;
    // A single empty patch is enough to compile.
    EXPECT_TRUE(compileSongSource("patch 0\n", "one.song", image, &error)) << error;
}

// Each test gets a folder named with the process id under gtest's temporary directory, so test
// processes run at the same time do not share files. The folder is removed after each test.
class SongFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::path(::testing::TempDir()) /
                  ("song_file_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::string write(const char* name, const std::string& bytes) {
        const std::string path = (folder_ / name).string();
        // The temporary ofstream is destroyed at the end of this statement, which flushes and
        // closes the file before anything reads it.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::filesystem::path folder_;
};

// Text as another editor may save it: UTF-16, with or without its mark.
std::string utf16(const std::string& text, bool bigEndian, bool mark) {
    // Each char is paired with a zero byte, which gives valid UTF-16 only for ASCII text such as
    // the sources used here. FE FF marks big-endian and FF FE little-endian.
    std::string out;
    if (mark) out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char c : text) {
        out += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    }
    return out;
}

// Every load that succeeds must also give bytes that readSongImage accepts, so a source file has
// to come back as a compiled image, not as its text.
TEST_F(SongFileTest, ReadsImagesAndSourcesAndSaysWhatIsWrong) {
    const std::string show(reinterpret_cast<const char*>(kShowSong), kShowSongSize);
    const std::string source = "patch 0\nchannel 1\n  note 3 60 100\n";
    struct Case {
        const char* name;
        std::string bytes;
        bool ok;
        const char* message;
    };
    const Case cases[] = {
        {"show.bin", show, true, ""},
        {"small.song", "patch 0\nchannel 1\n  note 3 60 100\n", true, ""},
        {"cut.bin", show.substr(0, 5000), false,
         "bad song image at byte 4241: channel 3 note stream"},
        {"bad.song", "patch 0\nchannel 1\n  note 3 60 999\n", false, "bad.song:3: velocity"},
        {"empty.bin", "", false, "empty.bin: the file is empty"},
        // From other editors: a UTF-8 mark is passed over; the rest are named (no file is
        // called "nul": on Windows that name is the null device, whatever its extension).
        {"marked.song", "\xEF\xBB\xBF" + source, true, ""},
        {"le.song", utf16(source, false, true), false,
         "le.song: this is UTF-16 text (little-endian); song sources are UTF-8"},
        {"be.song", utf16(source, true, true), false, "be.song: this is UTF-16 text (big-endian)"},
        {"unmarked.song", utf16(source, false, false), false,
         "unmarked.song: this is UTF-16 text (little-endian)"},
        {"stray_nul.song", "patch 0\nchannel 1\n  no" + std::string(1, '\0') + "te 3 60 100\n",
         false,
         "stray_nul.song: line 3, column 5 (byte 22): a NUL byte; song sources are plain UTF-8 "
         "text"},
        {"tune.mid", std::string("MThd\0\0\0\x06\0\0\0\x01\0\x60", 14), false,
         "tune.mid: this is a Standard MIDI File, not a song: convert it with velmora-songc "
         "--from-midi"},
    };
    for (const Case& k : cases) {
        std::string error;
        const std::string path = write(k.name, k.bytes);
        const auto image = loadSongFile(path, error);
        EXPECT_EQ(image.has_value(), k.ok) << k.name << ": " << error;
        if (k.ok) {
            SongLayout layout;
            ASSERT_TRUE(image.has_value());
            EXPECT_TRUE(readSongImage(image->data(), image->size(), layout)) << k.name;
        } else {
            EXPECT_NE(error.find(k.message), std::string::npos) << k.name << ": " << error;
        }
    }
    std::string error;
    // Nothing was written under this name, so the open itself fails.
    EXPECT_FALSE(loadSongFile((folder_ / "missing.song").string(), error));
    EXPECT_NE(error.find("cannot be opened"), std::string::npos) << error;
}

}  // namespace
}  // namespace velmora
