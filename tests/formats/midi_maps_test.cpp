// General MIDI files through the maps: small files built byte by byte, the song
// each one gives and the report it prints; the map options' texts.
#include "formats/midi_maps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/midi_file.h"
#include "formats/midi_song.h"
#include "midi_bytes.h"
#include "song_fixture.h"

namespace velmora {
namespace {

using testing::Bytes;
using testing::makePatch;
using testing::makeSong;
using testing::smf;
using testing::track;

// Note on and off (velocity 0) of `note` on MIDI channel index m, `length` ticks long.
Bytes hit(int m, uint8_t note, uint8_t length = 0x10, uint8_t velocity = 100) {
    // The note-off is a second note-on with velocity 0, and its status byte is written out again
    // rather than left to running status. `length` is written as a one-byte delta time, so it must
    // stay below 0x80. With the default 0x10, each hit takes 16 ticks, and hits placed one after
    // another start at 0, 16, 32 and so on.
    return {0x00,   static_cast<uint8_t>(0x90 | m), note, velocity,
            length, static_cast<uint8_t>(0x90 | m), note, 0};
}
// Delta 0, then the program change status for channel index m and its single data byte, so the
// change lands on the tick of whatever came before it.
Bytes program(int m, uint8_t p) {
    return {0x00, static_cast<uint8_t>(0xC0 | m), p};
}
// `a` is taken by value, so chaining pieces with + leaves every operand untouched and keeps the
// pieces in the order written.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A patch whose route makes it a kit (key tracking to a waveform) or turns
// velocity into pitch (velocity to transpose).
std::vector<uint8_t> patchWithRoute(uint8_t source, uint8_t target) {
    // Bytes 90, 91 and 92 of the patch image take the route's source, the value 100 and the
    // target. The ShowLike bank passes 12 and 2 for its kit and 0 and 1 for its velocity-as-pitch
    // patches.
    std::vector<uint8_t> patch = makePatch(1);
    patch[90] = source;
    patch[91] = 100;
    patch[92] = target;
    return patch;
}

// OnePatch has no branch in patchesFor, so it keeps the bank makeSong gives. The case that uses it
// expects a patch 0 and no program 7.
enum class Bank { Plain, ShowLike, OnePatch };

// Plain: five plain patches, the kit (program 4) played on channel 4.
// ShowLike: 0 plain, 1 a kit, 2 and 3 velocity as pitch, nothing on channel 4.
SongData patchesFor(Bank kind) {
    // The song returned is the patch song handed to songFromMidi. The converted song takes its
    // bank from here and its music from the file.
    SongData song = makeSong();
    if (kind == Bank::Plain) {
        song.bank = layOutBank({makePatch(), makePatch(), makePatch(), makePatch(), makePatch()});
        // The drum cases expect song channel 4 to come out with this program event at tick 0 and
        // the drum notes beside it. Channel 4 and program 4 are the kit's channel and patch that
        // the reports name.
        song.channels[4].programs = {{0, 4, 0}};
        song.channels[4].notes = {{0, 36, 100}};
    } else if (kind == Bank::ShowLike) {
        song.bank = layOutBank(
            {makePatch(), patchWithRoute(12, 2), patchWithRoute(0, 1), patchWithRoute(0, 1)});
    }
    return song;
}

// One end-to-end conversion: the file bytes, the bank it is played with, the maps, and what must
// come out.
struct Case {
    const char* name;
    Bytes file;
    Bank bank;
    MidiMaps maps;
    // Expected notes per song channel (tick, note, velocity) and programs.
    std::vector<std::pair<int, std::vector<SongEvent>>> notes;
    std::vector<std::pair<int, std::vector<SongEvent>>> programs;
    std::vector<std::string> reportLines;  // each must appear in the report
};

// The default maps for General MIDI files. Most cases start from these.
MidiMaps gm() {
    return MidiMaps::generalMidiFile();
}
// Each text goes through its own parser only when it is not empty, because every parser refuses an
// empty text. A text that fails to parse fails the test through EXPECT_TRUE, but the case still
// runs with the maps as the parser left them.
MidiMaps gmWith(std::string channels, std::string programs = "", std::string drums = "") {
    MidiMaps maps = gm();
    std::string error;
    if (!channels.empty()) {
        EXPECT_TRUE(parseChannelMap(channels, maps, error)) << error;
    }
    if (!programs.empty()) {
        EXPECT_TRUE(parseProgramMap(programs, maps, error)) << error;
    }
    if (!drums.empty()) {
        EXPECT_TRUE(parseDrumMap(drums, maps, error)) << error;
    }
    return maps;
}

// Each entry is checked by GeneralMidiFilesGiveTheirSongsAndReports below.
std::vector<Case> cases() {
    std::vector<Case> all;
    // Hits of 35, 36, 38, 40 and 42 follow each other 16 ticks apart. 35 and 36 both become kit
    // note 36 at ticks 0 and 16, 38 and 40 become 37 at 32 and 48, and 42 at 64 has no kit note
    // and is left out. The program 25 on MIDI channel 10 is the kit change reported as not kept.
    all.push_back({"drums on channel 10 feed the kit's notes on song channel 4",
                   smf(0, 1, 96,
                       {track(program(9, 25) + hit(9, 35) + hit(9, 36) + hit(9, 38) + hit(9, 40) +
                              hit(9, 42))}),
                   Bank::Plain,
                   gm(),
                   {{4,
                     {{0, 36, 100},
                      {16, 36, 0},
                      {16, 36, 100},
                      {32, 36, 0},
                      {32, 37, 100},
                      {48, 37, 0},
                      {48, 37, 100},
                      {64, 37, 0}}}},
                   {{4, {{0, 4, 0}}}},
                   {"MIDI 10: 5 drum notes -> song channel 4 (the drum channel",
                    "kit -> patch 4 (the kit); 35 as 36 x1, 36 as 36 x1, 38 as 37 x1, 40 as 37 x1",
                    "warning: MIDI 10: 1 drum note without a kit note left out (42 x1)",
                    "not kept, nothing to hear: 1 kit changes on the drum channel"}});
    // "none" starts the drum map from empty, so only 42 has a kit note. The melody on MIDI channel
    // 5 (index 4) moves to song channel 0 at ticks 0 to 16. 42 at 16 becomes 37, and 36 at 32 is
    // left out.
    all.push_back({"a drum map of the user's, and a melody moved off the kit's channel",
                   smf(0, 1, 96, {track(hit(4, 60) + hit(9, 42) + hit(9, 36))}),
                   Bank::Plain,
                   gmWith("", "", "none,42=37"),
                   {{0, {{0, 60, 100}, {16, 60, 0}}}, {4, {{16, 37, 100}, {32, 37, 0}}}},
                   {{0, {{0, 0, 0}}}, {4, {{0, 4, 0}}}},
                   {"MIDI 5: 1 note -> song channel 0 (moved: song channel 4 is the kit's)",
                    "warning: MIDI 10: 1 drum note without a kit note left out (36 x1)"}});
    // The Plain bank holds programs 0 to 4, so a kit on program 9 cannot be played. Song channel 4
    // must then hold no notes and no programs, while the melody hit at ticks 16 to 32 still lands
    // on song channel 0.
    MidiMaps missingKit = gm();
    missingKit.drumProgram = 9;
    all.push_back({"a kit program the bank lacks leaves the drums out",
                   smf(0, 1, 96, {track(hit(9, 36) + hit(0, 60))}),
                   Bank::Plain,
                   missingKit,
                   {{0, {{16, 60, 100}, {32, 60, 0}}}, {4, {}}},
                   {{4, {}}},
                   {"warning: the bank has no program 9 for the kit, so the drums are left out; "
                    "name the kit's program with --drum-program"}});
    // The program changes sit at ticks 0, 16 and 32, just before each hit, and pick patches 1, 2
    // and 3. MIDI channel 4 sends no program, yet its song channel gets patch 0 at tick 0 even
    // though its note starts at 48.
    all.push_back(
        {"programs choose a patch by family",
         smf(0, 1, 96,
             {track(program(0, 33) + hit(0, 40) + program(1, 48) + hit(1, 60) + program(2, 81) +
                    hit(2, 72) + hit(3, 64))}),
         Bank::Plain,
         gm(),
         {},
         {{0, {{0, 1, 0}}}, {1, {{16, 2, 0}}}, {2, {{32, 3, 0}}}, {3, {{0, 0, 0}}}},
         {"MIDI 1: 1 note -> song channel 0 (as in the file), program 33 -> patch 1 "
          "(bass: bass)",
          "program 48 -> patch 2 (ensemble: pad)", "program 81 -> patch 3 (synth lead: lead)",
          "MIDI 4: 1 note -> song channel 3 (as in the file), program 0 -> patch 0 "
          "(piano: keys)"}});
    // In the ShowLike bank, program 1 is a kit and program 2 turns velocity into pitch. Programs
    // 33 and 90 would land on those patches, so both fall back to patch 0, each at the tick of its
    // own change (0 and 16).
    all.push_back(
        {"a program the bank cannot play melodies with falls back to a plain one",
         smf(0, 1, 96, {track(program(0, 33) + hit(0, 40) + program(1, 90) + hit(1, 60))}),
         Bank::ShowLike,
         gm(),
         {},
         {{0, {{0, 0, 0}}}, {1, {{16, 0, 0}}}},
         {"warning: MIDI 1: program 33 plays patch 0: program 1 is a kit",
          "warning: MIDI 2: program 90 plays patch 0: program 2 turns velocity into "
          "pitch"}});
    // The program map sends 40 to 7. The bank from makeSong has no program 7, so the change plays
    // patch 0 and says why.
    all.push_back({"a program beyond the bank plays its first program",
                   smf(0, 1, 96, {track(program(0, 40) + hit(0, 60))}),
                   Bank::OnePatch,
                   gmWith("", "40=7"),
                   {},
                   {{0, {{0, 0, 0}}}},
                   {"warning: MIDI 1: program 40 plays patch 0: the bank has no program 7"}});
    // MIDI channel 16 is index 15. Without speech it moves to song channel 1 with its ticks
    // unchanged, while channel 1's note at 16 stays on song channel 0.
    all.push_back({"channel 16 does not speak unless asked",
                   smf(0, 1, 96, {track(hit(15, 60) + hit(0, 62))}),
                   Bank::Plain,
                   gm(),
                   {{0, {{16, 62, 100}, {32, 62, 0}}}, {1, {{0, 60, 100}, {16, 60, 0}}}},
                   {},
                   {"MIDI 16: 1 note -> song channel 1 (moved: song channel 15 speaks"}});
    // With speech set, MIDI channel 16 stays on song channel 15, as the report line says.
    MidiMaps speech = gm();
    speech.speech = true;
    all.push_back({"channel 16 speaks when asked",
                   smf(0, 1, 96, {track(hit(15, 60))}),
                   Bank::Plain,
                   speech,
                   {{15, {{0, 60, 100}, {16, 60, 0}}}},
                   {},
                   {"MIDI 16: 1 note -> song channel 15 (as in the file)"}});
    // The channel map counts MIDI channels from 1, so "3=drop" removes index 2. Its note-on and
    // its velocity-0 note-on are the 2 events reported as dropped.
    all.push_back({"a channel left out by the map",
                   smf(0, 1, 96, {track(hit(2, 60) + hit(0, 62))}),
                   Bank::Plain,
                   gmWith("3=drop"),
                   {{0, {{16, 62, 100}, {32, 62, 0}}}},
                   {},
                   {"warning: MIDI 3: 1 note left out (by --channel-map)",
                    "warning: dropped what a song cannot hold: 2 events of a channel left out"}});
    // Two note-ons of one pitch start two voices; all notes off must end both.
    const Bytes twice = {0x00, 0x90, 60,  100, 0x00, 0x90, 60, 100, 0x00, 0x90, 64, 90,
                         0x60, 0xB0, 123, 0,   0x10, 0x90, 62, 1,   0x01, 0x90, 62, 0};
    // Two note-ons of 60 and one of 64 at tick 0. Controller 123 follows after a delta of 0x60, at
    // tick 96, and must end all three voices there. Then 62 sounds from 112 (delta 0x10) to 113
    // (delta 1).
    all.push_back({"same-pitch note-ons, then all notes off",
                   smf(0, 1, 96, {track(twice)}),
                   Bank::Plain,
                   gm(),
                   {{0,
                     {{0, 60, 100},
                      {0, 60, 100},
                      {0, 64, 90},
                      {96, 60, 0},
                      {96, 60, 0},
                      {96, 64, 0},
                      {112, 62, 1},
                      {113, 62, 0}}}},
                   {},
                   {}});
    // Controller 120 at tick 96 ends both voices of 60, even with the maps left as written.
    const Bytes sound = {0x00, 0x90, 60, 100, 0x00, 0x90, 60, 100, 0x60, 0xB0, 120, 0};
    all.push_back({"same-pitch note-ons, then all sound off",
                   smf(0, 1, 96, {track(sound)}),
                   Bank::Plain,
                   MidiMaps::asIs(),
                   {{0, {{0, 60, 100}, {0, 60, 100}, {96, 60, 0}, {96, 60, 0}}}},
                   {},
                   {}});
    // Bends are kept but not played, the pedal is left out: both are said.
    const Bytes bendAndPedal = {0x00, 0xB0, 64,   127,  0x00, 0xE0, 0x00, 0x50,
                                0x00, 0xE0, 0x00, 0x40, 0x00, 0xB0, 64,   0};
    // The pedal goes down and up (controller 64 at 127, then 0) around two bends, all at tick 0.
    // That gives two of each for the two warnings, while the hit still comes through untouched.
    all.push_back({"pitch bends and the sustain pedal are said",
                   smf(0, 1, 96, {track(bendAndPedal + hit(0, 60))}),
                   Bank::Plain,
                   gm(),
                   {{0, {{0, 60, 100}, {16, 60, 0}}}},
                   {},
                   {"warning: MIDI 1: 2 pitch bends kept as bend lines, which the synthesizer "
                    "does not play",
                    "warning: MIDI 1: left out: 2 sustain pedal events (controller 64: notes "
                    "end at their note-off"}});
    // The track ends at 200; two note-ons of 64 meet one note-off.
    const Bytes hanging = {0x00, 0x90, 64,   90, 0x00, 0x90, 64,   90,   0x10, 0x80, 64,
                           0,    0x10, 0x90, 67, 80,   0x81, 0x18, 0xFF, 0x01, 0x00};
    // One note-off at tick 16 ends only one of the two 64s. The second 64 and the 67 from tick 32
    // hang. The empty text event after a delta of 0x81 0x18 (152) sits at tick 184, where both
    // hanging notes are ended.
    all.push_back(
        {"notes without a note-off end at the song's end",
         smf(0, 1, 96, {track(hanging)}),
         Bank::Plain,
         gm(),
         {{0, {{0, 64, 90}, {0, 64, 90}, {16, 64, 0}, {32, 67, 80}, {184, 64, 0}, {184, 67, 0}}}},
         {},
         {"warning: MIDI 1: 2 notes left hanging (no note-off), ended at the song's "
          "end, tick 184"}});
    // With asIs nothing is added for the two hanging notes. The "\n" requires that the warning
    // line ends there, with no tick of an ending.
    all.push_back({"as written, hanging notes are only reported",
                   smf(0, 1, 96, {track(hanging)}),
                   Bank::Plain,
                   MidiMaps::asIs(),
                   {{0, {{0, 64, 90}, {0, 64, 90}, {16, 64, 0}, {32, 67, 80}}}},
                   {},
                   {"warning: MIDI 1: 2 notes left hanging (no note-off)\n"}});
    return all;
}

TEST(MidiMapsTest, GeneralMidiFilesGiveTheirSongsAndReports) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        MidiFile midi;
        std::string error;
        // The file is read first. A file the reader refuses stops this case before the maps are
        // tried.
        ASSERT_TRUE(readMidiFile(c.file.data(), c.file.size(), midi, &error)) << error;
        SongData song;
        MidiReport report;
        // This overload takes the maps and fills a MidiReport, where midi_song_test uses the form
        // with DroppedEvents.
        ASSERT_TRUE(songFromMidi(midi, patchesFor(c.bank), c.maps, song, report, &error)) << error;
        for (const auto& [channel, notes] : c.notes) {
            EXPECT_EQ(song.channels[channel].notes, notes) << "notes of song channel " << channel;
        }
        for (const auto& [channel, programs] : c.programs) {
            EXPECT_EQ(song.channels[channel].programs, programs)
                << "programs of song channel " << channel;
        }
        // Each expected line only has to appear somewhere in the text, so expectations can be cut
        // short after their distinctive part.
        const std::string text = formatReport(report, "", false);
        for (const std::string& line : c.reportLines) {
            EXPECT_NE(text.find(line), std::string::npos) << "missing: " << line << "\n" << text;
        }
        // Quiet keeps the warnings and nothing else.
        const std::string quiet = formatReport(report, "", true);
        // Counts every "warning: " in the full report. Stepping `at` one past each match keeps a
        // match from being counted twice.
        size_t warnings = 0;
        for (size_t at = 0; (at = text.find("warning: ", at)) != std::string::npos; ++at) {
            ++warnings;
        }
        // Each line of the quiet report ends in a newline, so counting newlines counts lines.
        size_t lines = 0;
        for (const char ch : quiet) lines += ch == '\n';
        // One line per warning: the quiet report holds the warnings, each on a single line, and
        // nothing more.
        EXPECT_EQ(lines, warnings) << quiet;
        // A report with no warnings must give a quiet text with no warning in it, and the other
        // way round.
        EXPECT_EQ(quiet.find("warning: ") == std::string::npos, warnings == 0);
    }
}

// Events after a track's End of Track are not played, but counted; a clocks per
// click byte the song cannot keep is said.
TEST(MidiMapsTest, WhatTheSongDoesNotKeepIsSaid) {
    // 0x24 is 36 MIDI clocks per click, where the song keeps 24. The last line holds two events: a
    // note-on, then a velocity-0 note under running status 16 ticks later.
    const Bytes body = {0x00, 0xFF, 0x58, 0x04, 0x06, 0x03, 0x24, 0x08,  // 6/8, 36 clocks
                        0x00, 0x90, 60,   100,  0x10, 0x80, 60,   0,
                        0x00, 0xFF, 0x2F, 0x00,                  // End of Track
                        0x00, 0x90, 62,   100,  0x10, 62,   0};  // two more events
    // chunk writes the body exactly as given, with its own End of Track in the middle. track would
    // append one more at the end.
    const Bytes file = testing::smf(0, 1, 96, {testing::chunk("MTrk", body)});
    MidiFile midi;
    std::string error;
    ASSERT_TRUE(readMidiFile(file.data(), file.size(), midi, &error)) << error;
    // The reader keeps counting after the End of Track instead of stopping or refusing the file.
    EXPECT_EQ(midi.tracks[0].eventsAfterEnd, 2u);
    SongData song;
    MidiReport report;
    ASSERT_TRUE(songFromMidi(midi, patchesFor(Bank::Plain), gm(), song, report, &error)) << error;
    // The dropped events are counted by kind, keyed by the text the report prints.
    EXPECT_EQ(report.dropped.count("events after an End of Track"), 2u);
    // The clocks per click value is recorded as not kept, while the signature itself survives, as
    // the numerator below shows.
    EXPECT_EQ(report.notKept.summary(),
              "1 metronome clicks other than every 24 MIDI clocks (written back as 24)");
    EXPECT_EQ(song.tempos.front().numerator, 6);
}

// A file with more events than the caller allows is refused at the first one
// beyond, before the rest are read.
TEST(MidiMapsTest, AFileWithTooManyEventsIsRefusedWhileReading) {
    // Ten hits of two events each make 20 channel events.
    Bytes events;
    for (int i = 0; i < 10; ++i) events = events + hit(0, 60);
    const Bytes file = smf(0, 1, 96, {track(events)});
    MidiFile midi;
    std::string error;
    // The fifth argument caps the number of events: 20 fits exactly.
    EXPECT_TRUE(readMidiFile(file.data(), file.size(), midi, &error, 20)) << error;
    // With a cap of 19, the 20th event, the tenth note-off, is refused. It starts 22 bytes of
    // headers plus 9 hits of 8 bytes plus 4 bytes in, at byte 98.
    EXPECT_FALSE(readMidiFile(file.data(), file.size(), midi, &error, 19));
    EXPECT_EQ(error, "bad MIDI file at byte 98: more than 19 events");
}

// The map texts use decimal numbers only, ranges written A-B, and "drop" as a target. Channel
// sources count from 1, while channel targets, programs and drum notes count from 0.
TEST(MidiMapsTest, MapTextsChangeTheMapsOrSayWhatIsWrong) {
    MidiMaps maps = gm();
    std::string error;
    // "1=3" sets index 0, "5-6" covers indexes 4 and 5, and "16=15" sets index 15.
    ASSERT_TRUE(parseChannelMap("1=3,5-6=drop,16=15", maps, error)) << error;
    EXPECT_EQ(maps.channels[0], 3);
    EXPECT_EQ(maps.channels[4], kMapDrop);
    EXPECT_EQ(maps.channels[5], kMapDrop);
    EXPECT_EQ(maps.channels[15], 15);
    // A channel the text does not mention keeps kMapDefault.
    EXPECT_EQ(maps.channels[1], kMapDefault);
    // The range is inclusive, so 0-7 sets programs 0 through 7, and 8 stays default.
    ASSERT_TRUE(parseProgramMap("0-7=2,40=1", maps, error)) << error;
    EXPECT_EQ(maps.programs[7], 2);
    EXPECT_EQ(maps.programs[40], 1);
    EXPECT_EQ(maps.programs[8], kMapDefault);
    ASSERT_TRUE(parseDrumMap("42=37,36=drop", maps, error)) << error;
    EXPECT_EQ(maps.drumNotes[42], 37);
    EXPECT_EQ(maps.drumNotes[36], kMapDrop);
    EXPECT_EQ(maps.drumNotes[35], 36);  // the default's other entries stay
    // "off" clears the drums flag, so the drums are left out entirely.
    ASSERT_TRUE(parseDrumMap("off", maps, error));
    EXPECT_FALSE(maps.drums);
    ASSERT_TRUE(parseDrumProgram("9", maps, error)) << error;
    EXPECT_EQ(maps.drumProgram, 9);

    // All four parsers share one signature, so one table can drive them all.
    struct Bad {
        bool (*parse)(std::string_view, MidiMaps&, std::string&);
        const char* text;
        const char* error;
    };
    // Each text must be refused with an error that starts with the given text.
    const Bad bad[] = {
        {parseChannelMap, "0=1", "--channel-map: \"0=1\": a MIDI channel must be 1 to 16"},
        {parseChannelMap, "1=16", "--channel-map: \"1=16\": the target must be 0 to 15 or"},
        {parseChannelMap, "1", "--channel-map: \"1\": expected FROM=TO"},
        {parseChannelMap, "", "--channel-map: an empty map"},
        {parseChannelMap, "9-3=1", "--channel-map: \"9-3=1\": a MIDI channel must be"},
        {parseProgramMap, "5=drop", "--program-map: \"5=drop\": the target must be 0 to 127"},
        {parseProgramMap, "128=0", "--program-map: \"128=0\": a General MIDI program must be"},
        {parseDrumMap, "36=x", "--drum-map: \"36=x\": the target must be 0 to 127 or \"drop\""},
        // One number syntax: decimal digits alone, in every option.
        {parseProgramMap, "0x1=0", "--program-map: \"0x1=0\": a General MIDI program must be"},
        {parseProgramMap, "1= 5", "--program-map: \"1= 5\": the target must be 0 to 127"},
        {parseChannelMap, "+1=0", "--channel-map: \"+1=0\": a MIDI channel must be"},
        {parseDrumMap, "-0=36", "--drum-map: \"-0=36\": a drum note must be"},
        {parseDrumProgram, "0x10", "--drum-program: \"0x10\": the kit's program must be 0 to 127"},
        {parseDrumProgram, " 5", "--drum-program: \" 5\": the kit's program must be 0 to 127"},
        {parseDrumProgram, "abc", "--drum-program: \"abc\": the kit's program must be 0 to 127"},
        {parseDrumProgram, "128", "--drum-program: \"128\": the kit's program must be 0 to 127"},
        // Empty texts and entries are refused alike.
        {parseProgramMap, "", "--program-map: an empty map"},
        {parseDrumMap, "", "--drum-map: an empty map"},
        {parseDrumMap, "none,", "--drum-map: an empty map"},
        {parseDrumProgram, "", "--drum-program: \"\": the kit's program must be 0 to 127"},
        {parseChannelMap, "1=0,", "--channel-map: an empty entry (a comma too many)"},
        {parseProgramMap, ",1=0", "--program-map: an empty entry (a comma too many)"},
        {parseDrumMap, "42=37,,46=37", "--drum-map: an empty entry (a comma too many)"},
        // A second entry for one FROM is refused, naming both.
        {parseChannelMap, "1=0,1=5",
         "--channel-map: \"1=5\": a MIDI channel 1 is mapped already, by \"1=0\""},
        {parseProgramMap, "0-7=2,5=1",
         "--program-map: \"5=1\": a General MIDI program 5 is mapped already, by \"0-7=2\""},
        {parseDrumMap, "none,42=37,40-44=drop",
         "--drum-map: \"40-44=drop\": a drum note 42 is mapped already, by \"42=37\""},
    };
    // Every text is parsed into fresh default maps, so one failing entry cannot change the next
    // one's starting point.
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.text);
        MidiMaps untouched = gm();
        EXPECT_FALSE(b.parse(b.text, untouched, error));
        // Only the start of the message is compared, so an expected error may stop after its
        // distinctive part.
        EXPECT_EQ(error.substr(0, std::string(b.error).size()), b.error);
    }
}

}  // namespace
}  // namespace velmora
