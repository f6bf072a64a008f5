// MIDI files into songs and songs into MIDI files: small files built byte by
// byte, with the events they must give or the error they must be refused with;
// round trips through both directions; what each direction leaves out.
#include "formats/midi_song.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "formats/midi_file.h"
#include "formats/song_file.h"
#include "formats/song_source.h"
#include "midi_bytes.h"
#include "song/show_song.h"
#include "song_fixture.h"

namespace velmora {
namespace {

using testing::Bytes;
using testing::chunk;
using testing::header;
using testing::operator+;
using testing::makePatch;
using testing::makeSong;
using testing::smf;
using testing::track;

// A note event together with its song channel, so notes from all channels can be compared as one
// list.
struct Note {
    int channel;
    uint32_t tick;
    uint8_t note;
    uint8_t velocity;

    // The defaulted comparison lets EXPECT_EQ compare whole vectors of notes.
    bool operator==(const Note&) const = default;
};

// The uint8_t fields are widened with int{} so gtest prints them as numbers, not as characters.
std::ostream& operator<<(std::ostream& out, const Note& n) {
    return out << "{ch " << n.channel << " tick " << n.tick << " note " << int{n.note} << " vel "
               << int{n.velocity} << "}";
}

}  // namespace

// Found by argument-dependent lookup, so it lives beside TempoChange.
std::ostream& operator<<(std::ostream& out, const TempoChange& t) {
    // The uint8_t fields are printed through int{} so they come out as numbers rather than
    // characters.
    return out << "{tick " << t.tick << " " << t.microsPerQuarter << " us " << int{t.numerator}
               << "/" << int{t.denominator} << " spare " << int{t.spare} << "}";
}

namespace {

// The notes are gathered channel by channel from 0 upward, each channel in stream order, so
// expected lists are written in that order, not sorted by tick. Field a is the note and b the
// velocity.
std::vector<Note> notesOf(const SongData& song) {
    std::vector<Note> notes;
    for (int c = 0; c < kChannelCount; ++c) {
        for (const SongEvent& e : song.channels[c].notes) notes.push_back({c, e.tick, e.a, e.b});
    }
    return notes;
}

// The outcome of reading and converting one file. `error` holds whichever step failed.
struct Converted {
    bool ok = false;
    SongData song;
    DroppedEvents dropped;
    std::string error;
};

// && means songFromMidi runs only on a file the reader accepted. makeSong() supplies the patches.
Converted convert(const Bytes& file) {
    Converted out;
    MidiFile midi;
    out.ok = readMidiFile(file.data(), file.size(), midi, &out.error) &&
             songFromMidi(midi, makeSong(), out.song, out.dropped, &out.error);
    return out;
}

// 0x07A120 is 500000 microseconds per quarter, which is 120 quarters a minute.
const Bytes kTempo120 = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20};  // 500000 us at tick 0

// An empty `error` means the file must convert. Then `notes`, `tempos` and `dropped` are compared
// in full.
struct FileCase {
    const char* name;
    Bytes file;
    std::vector<Note> notes;
    std::vector<TempoChange> tempos;
    std::string dropped;
    std::string error;  // the start of the refusal, when the file must be refused
};

std::vector<FileCase> fileCases() {
    std::vector<FileCase> cases;
    // The note-off carries release velocity 64, yet the song stores it as velocity 0.
    const Bytes oneNote = smf(0, 1, 96, {track({0x00, 0x90, 60, 100, 0x60, 0x80, 60, 64})});
    cases.push_back({"format 0", oneNote, {{0, 0, 60, 100}, {0, 96, 60, 0}}, {}, "", ""});
    // The signature 04 02 18 08 is 4/4 (denominator 2 to the power 2), 24 clocks and 8 32nds, and
    // it joins the tempo in one record at tick 0. The second track's delta 0x83 0x00 is 3*128 =
    // 384 ticks, on channel index 1.
    cases.push_back(
        {"format 1 with a tempo track",
         smf(1, 2, 96,
             {track(kTempo120 + Bytes{0x00, 0xFF, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08}),
              track({0x00, 0x91, 64, 90, 0x83, 0x00, 0x81, 64, 0})}),
         {{1, 0, 64, 90}, {1, 384, 64, 0}},
         {{0, 500000, 4, 4, 8}},
         "",
         ""});
    // After the first note-on, the status byte is left out. The data bytes at 48 and 96 reuse
    // 0x90, and the 60 at 96 is ended by velocity 0.
    cases.push_back({"running status",
                     smf(0, 1, 96, {track({0x00, 0x90, 60, 100, 0x30, 62, 100, 0x30, 60, 0})}),
                     {{0, 0, 60, 100}, {0, 48, 62, 100}, {0, 96, 60, 0}},
                     {},
                     "",
                     ""});
    // Channel index 2. The velocity-0 note-on at tick 16 is stored like any note-off.
    cases.push_back({"note-on with velocity 0 is a note-off",
                     smf(0, 1, 96, {track({0x00, 0x92, 64, 80, 0x10, 0x92, 64, 0})}),
                     {{2, 0, 64, 80}, {2, 16, 64, 0}},
                     {},
                     "",
                     ""});
    // The delta 0x83 0x00 puts the second tempo, 0x05B8D8 = 375000, at 384 together with the
    // note-off. Its record carries the 4/4 and 8 already in force.
    cases.push_back({"tempo change mid-song",
                     smf(0, 1, 96,
                         {track(kTempo120 + Bytes{0x00, 0x90, 60, 100, 0x83, 0x00, 0xFF, 0x51,
                                                  0x03, 0x05, 0xB8, 0xD8, 0x00, 0x80, 60, 0})}),
                     {{0, 0, 60, 100}, {0, 384, 60, 0}},
                     {{0, 500000, 4, 4, 8}, {384, 375000, 4, 4, 8}},
                     "",
                     ""});
    // One bar of 3/4 (288 ticks at 96 per quarter), then 4/4; no tempo event, so
    // the records keep the default tempo.
    cases.push_back({"a 3/4 bar",
                     smf(0, 1, 96,
                         {track({0x00, 0xFF, 0x58, 0x04, 0x03, 0x02, 0x18, 0x08, 0x00, 0x90, 60,
                                 100, 0x82, 0x20, 0xFF, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08, 0x00,
                                 0x80, 60, 0})}),
                     {{0, 0, 60, 100}, {0, 288, 60, 0}},
                     {{0, 500000, 3, 4, 8}, {288, 500000, 4, 4, 8}},
                     "",
                     ""});
    // On one tick, the earlier track's events come first.
    cases.push_back({"two tracks on one channel",
                     smf(1, 2, 96,
                         {track({0x00, 0x90, 60, 100, 0x60, 0x80, 60, 64}),
                          track({0x00, 0x90, 64, 100, 0x60, 0x90, 64, 0})}),
                     {{0, 0, 60, 100}, {0, 0, 64, 100}, {0, 96, 60, 0}, {0, 96, 64, 0}},
                     {},
                     "",
                     ""});
    // The 'XFIH' chunk of three bytes between the header and the track is passed over without an
    // error or a count.
    cases.push_back({"an unknown chunk is skipped",
                     header(0, 1, 96) + chunk("XFIH", {1, 2, 3}) +
                         track({0x00, 0x90, 60, 100, 0x60, 0x80, 60, 64}),
                     {{0, 0, 60, 100}, {0, 96, 60, 0}},
                     {},
                     "",
                     ""});
    // F0, then a length of 5, then five bytes ending in F7. The message is counted in `dropped`,
    // and the note after it still converts.
    cases.push_back({"a SysEx message is dropped and counted",
                     smf(0, 1, 96,
                         {track({0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7, 0x00, 0x90, 60,
                                 100, 0x60, 0x80, 60, 64})}),
                     {{0, 0, 60, 100}, {0, 96, 60, 0}},
                     {},
                     "1 SysEx messages",
                     ""});

    // track appends a 4-byte End of Track, so the chunk claims 12 bytes. Cutting 3 leaves 9 after
    // the 22 bytes of headers, and the error points at the length field, byte 18.
    const Bytes truncated(oneNote.begin(), oneNote.end() - 3);
    cases.push_back({"a truncated file", truncated, {}, {}, "",
                     "bad MIDI file at byte 18: chunk 'MTrk' claims 12 bytes, only 9 follow"});
    // Five bytes that all still have bit 7 set in the first four exceed the 4 bytes allowed. The
    // error is placed at the delta's first byte, 22.
    cases.push_back({"a delta time longer than 4 bytes",
                     smf(0, 1, 96, {track({0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 60, 100})}),
                     {}, {}, "",
                     "bad MIDI file at byte 22: delta time longer than 4 bytes"});
    // The high byte 0xE7 is -25 in two's complement, which marks SMPTE timing at 25 frames per
    // second. The division field sits at byte 12 of the header.
    cases.push_back({"an SMPTE time division", smf(0, 1, 0xE728, {track({})}), {}, {}, "",
                     "bad MIDI file at byte 12: SMPTE time division (25 frames per second)"});
    // Byte 23 is the first byte after the track's first delta. No status has been seen yet, so 60
    // (0x3C) cannot run on one.
    cases.push_back({"a data byte with no running status",
                     smf(0, 1, 96, {track({0x00, 60, 100})}), {}, {}, "",
                     "bad MIDI file at byte 23: data byte 0x3C where a status byte is needed"});
    // After the SysEx, the 60 at offset 9 of the track, byte 31, finds no running status even
    // though a note-on came before the SysEx.
    cases.push_back({"a SysEx message cancels running status",
                     smf(0, 1, 96, {track({0x00, 0x90, 60, 100, 0x00, 0xF0, 0x01, 0xF7, 0x10,
                                           60, 0})}),
                     {}, {}, "",
                     "bad MIDI file at byte 31: data byte 0x3C where a status byte is needed"});
    // The meta event's length byte claims 0x10 bytes, and only one byte remains in the chunk.
    cases.push_back({"a meta event longer than its track",
                     smf(0, 1, 96, {chunk("MTrk", {0x00, 0xFF, 0x01, 0x10, 0x41})}), {}, {}, "",
                     "bad MIDI file at byte 26: meta event claims 16 bytes, only 1 are left"});
    // The chunk ends after the note number, before the velocity the note-on needs.
    cases.push_back({"a channel message cut by the end of its track",
                     smf(0, 1, 96, {chunk("MTrk", {0x00, 0x90, 60})}), {}, {}, "",
                     "bad MIDI file at byte 24: the track ends inside a channel message"});
    // The velocity 0x80 at byte 25 has bit 7 set, which no data byte may have.
    cases.push_back({"a data byte with bit 7 set",
                     smf(0, 1, 96, {track({0x00, 0x90, 60, 0x80})}), {}, {}, "",
                     "bad MIDI file at byte 25: data byte 0x80 of a channel message"});
    // F2 is a system common message, refused at its status byte.
    cases.push_back({"a system common message", smf(0, 1, 96, {track({0x00, 0xF2, 0, 0})}), {},
                     {}, "", "bad MIDI file at byte 23: status byte 0xF2 is not allowed"});
    // The only track ends at byte 30 (14 + 8 + 8), the end of the file, while the header announced
    // 2 tracks.
    cases.push_back({"fewer tracks than announced",
                     smf(1, 2, 96, {track({0x00, 0x90, 60, 100})}), {}, {}, "",
                     "bad MIDI file at byte 30: the file ends after 1 of 2 tracks"});
    // Each repeat is a delta of FF FF FF 7F, the largest 4-byte value (268435455), then an empty
    // text event. After 16 repeats the time is 4294967280. The 17th, starting at 22 + 16*7 = byte
    // 134, passes 4294967294.
    Bytes longTrack;
    for (int i = 0; i < 17; ++i) {
        longTrack.insert(longTrack.end(), {0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0x01, 0x00});
    }
    cases.push_back({"a track longer than a song's ticks", smf(0, 1, 96, {track(longTrack)}), {},
                     {}, "", "bad MIDI file at byte 134: the track's time passes tick 4294967294"});
    // Six bytes end before the header's length field is complete.
    cases.push_back({"a file cut inside its header", Bytes{'M', 'T', 'h', 'd', 0, 0}, {}, {}, "",
                     "bad MIDI file at byte 6: the file ends inside its header chunk"});
    // The format field sits at byte 8 of the header.
    cases.push_back({"format 2", smf(2, 1, 96, {track({})}), {}, {}, "",
                     "bad MIDI file at byte 8: format 2 is not supported"});
    // The first four bytes are not 'MThd', so the file is refused at byte 0.
    cases.push_back({"not a MIDI file", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0}, {}, {}, "",
                     "bad MIDI file at byte 0: not a MIDI file"});
    // The length field at byte 4 claims 0xFFFFFFF0 bytes, and only 2 bytes follow it.
    cases.push_back({"a header chunk claiming more than the file",
                     Bytes{'M', 'T', 'h', 'd', 0xFF, 0xFF, 0xFF, 0xF0, 0, 0}, {}, {}, "",
                     "bad MIDI file at byte 4: header chunk claims 4294967280 bytes, only 2 follow"});
    return cases;
}

// For a refused file, only the start of the error is compared. An accepted file must also keep 96
// ticks per quarter and drop exactly what `dropped` says, where an empty string means nothing was
// dropped.
TEST(MidiSongTest, SmallFilesGiveTheirEventsOrTheirError) {
    for (const FileCase& c : fileCases()) {
        SCOPED_TRACE(c.name);
        const Converted got = convert(c.file);
        if (!c.error.empty()) {
            EXPECT_FALSE(got.ok);
            EXPECT_EQ(got.error.substr(0, c.error.size()), c.error) << got.error;
            continue;
        }
        ASSERT_TRUE(got.ok) << got.error;
        EXPECT_EQ(notesOf(got.song), c.notes);
        EXPECT_EQ(got.song.tempos, c.tempos);
        EXPECT_EQ(got.song.ticksPerQuarter, 96u);
        EXPECT_EQ(got.dropped.summary(), c.dropped);
    }
}

// Programs, controllers 1-7 and pitch bend go to their streams (a program the
// bank lacks plays its first program); everything the song cannot hold is
// counted by kind, names and texts are not (nothing is heard of them); all notes
// off ends the held notes.
TEST(MidiSongTest, EveryMessageKindLandsInItsStreamOrIsCounted) {
    // Track 0 carries only meta events and a volume change on channel index 3, which never plays a
    // note. Track 1 sends every other message kind on channel index 0.
    const Bytes file = smf(
        1, 2, 96,
        {track({0x00, 0xFF, 0x03, 0x04, 'S', 'o', 'n', 'g',  // a name of the user's
                0x00, 0xFF, 0x05, 0x02, 'l', 'a',             // lyric
                0x00, 0xFF, 0x59, 0x02, 0x00, 0x00,           // key signature
                0x00, 0xB3, 0x07, 0x50}),                     // channel 3: no notes
         track({0x00, 0xC0, 0x00,                              // program 0
                0x00, 0xC0, 0x05,                              // not in the bank
                0x00, 0xB0, 0x01, 0x11,                        // modulation
                0x00, 0xB0, 0x07, 0x64,                        // volume
                0x00, 0xB0, 0x0A, 0x20,                        // pan: not read by the synth
                0x00, 0xB0, 0x79, 0x00,                        // reset controllers
                0x00, 0xE0, 0x00, 0x50,                        // bend
                0x00, 0xD0, 0x40,                              // channel aftertouch
                0x00, 0xA0, 0x3C, 0x40,                        // polyphonic aftertouch
                0x00, 0x90, 60, 100, 0x00, 64, 100, 0x00, 67, 100,
                0x10, 0x80, 64, 0,                             // 64 released
                0x10, 0xB0, 0x7B, 0x00,                        // all notes off: 60 and 67
                0x00, 0xB0, 0x0A, 0x30})});
    const Converted got = convert(file);
    ASSERT_TRUE(got.ok) << got.error;
    const ChannelData& c = got.song.channels[0];
    // The bank from makeSong has one patch, so program 5 is stored as program 0 as well, at the
    // same tick.
    EXPECT_EQ(c.programs, (std::vector<SongEvent>{{0, 0, 0}, {0, 0, 0}}));
    // controllers[0] holds controller 1 and controllers[6] holds controller 7: the index is the
    // controller number minus one. Each event keeps its value in a.
    EXPECT_EQ(c.controllers[0], (std::vector<SongEvent>{{0, 0x11, 0}}));
    EXPECT_EQ(c.controllers[6], (std::vector<SongEvent>{{0, 0x64, 0}}));
    // The bend keeps both data bytes as written, the first in a and the second in b.
    EXPECT_EQ(c.bends, (std::vector<SongEvent>{{0, 0x00, 0x50}}));
    EXPECT_EQ(notesOf(got.song), (std::vector<Note>{{0, 0, 60, 100},
                                                   {0, 0, 64, 100},
                                                   {0, 0, 67, 100},
                                                   {0, 16, 64, 0},
                                                   {0, 32, 60, 0},
                                                   {0, 32, 67, 0}}));
    // Channel 3's volume change is counted as an event on a channel without notes and is not kept.
    EXPECT_TRUE(got.song.channels[3].empty());
    EXPECT_EQ(got.dropped.summary(),
              "1 channel aftertouch events, 2 controller 10 events, 1 controller 121 events, "
              "1 events on channels without notes, 1 polyphonic aftertouch events, "
              "1 program changes beyond the bank's 1 patches (played as program 0)");
}

// The patches, globals and speech are those of the song given; the music is the file's.
TEST(MidiSongTest, TheSongTakesEverythingButTheMusicFromThePatchSong) {
    // The show's song supplies the patches, globals and speech.
    SongData patches;
    std::string error;
    ASSERT_TRUE(decodeSong(kShowSong, kShowSongSize, patches, &error)) << error;
    // The note plays on channel index 5 (0x95), and its velocity-0 note-on falls after a delta of
    // 0x60, at tick 96.
    const Bytes file = smf(0, 1, 480, {track({0x00, 0x95, 36, 100, 0x60, 0x95, 36, 0})});
    MidiFile midi;
    ASSERT_TRUE(readMidiFile(file.data(), file.size(), midi, &error)) << error;
    SongData song;
    DroppedEvents dropped;
    ASSERT_TRUE(songFromMidi(midi, patches, song, dropped, &error)) << error;
    EXPECT_EQ(song.bank, patches.bank);
    EXPECT_EQ(song.globals, patches.globals);
    EXPECT_EQ(song.speech, patches.speech);
    EXPECT_EQ(song.ticksPerQuarter, 480u);
    // The length is the tick of the last event, 96. The file has no tempo or signature events, so
    // no tempo records are made.
    EXPECT_EQ(song.lengthTicks, 96u);
    EXPECT_TRUE(song.tempos.empty());
    EXPECT_EQ(notesOf(song), (std::vector<Note>{{5, 0, 36, 100}, {5, 96, 36, 0}}));
}

// What the song image cannot hold is refused, not written as a broken song: a
// stream gap wider than 24 bits.
TEST(MidiSongTest, AGapWiderThanTheImageHoldsIsRefused) {
    // The delta 0x88 0x80 0x80 0x00 is 8 * 2^21 = 2^24 ticks. That is one more than a 24-bit gap
    // can hold.
    const Bytes file =
        smf(0, 1, 96, {track({0x00, 0x90, 60, 100, 0x88, 0x80, 0x80, 0x00, 0x80, 60, 0})});
    const Converted got = convert(file);
    EXPECT_FALSE(got.ok);
    EXPECT_NE(got.error.find("the song format cannot hold this file"), std::string::npos)
        << got.error;
}

// Examples are looked up under VELMORA_SOURCE_DIR when it is set, otherwise under the working
// directory.
std::filesystem::path sourceDir() {
    const char* dir = std::getenv("VELMORA_SOURCE_DIR");
    return dir != nullptr ? dir : ".";
}

// A file that cannot be loaded or decoded fails the test, but an empty or partly filled song is
// still returned so the caller's loop goes on.
SongData loadOrFail(const std::filesystem::path& path) {
    std::string error;
    const auto image = loadSongFile(path.string(), error);
    SongData song;
    EXPECT_TRUE(image) << error;
    if (image) {
        EXPECT_TRUE(decodeSong(image->data(), image->size(), song, &error)) << error;
    }
    return song;
}

// A song with two tempo records on one tick, controllers on one tick, a note-off
// and a note-on on one tick, and every stream kind.
SongData busySong() {
    // The two-patch bank lets programs 0 and 1 both be played. Channel 15's single note sits
    // exactly at the song's length, 1000000 ticks.
    SongData song = makeSong();
    song.bank = layOutBank({makePatch(), makePatch(1)});
    song.ticksPerQuarter = 96;
    // Two records share tick 1024. The last one has a denominator of 2 and a spare byte of 1.
    song.tempos = {{0, 500000, 4, 4, 8},
                   {1024, 400000, 3, 4, 0},
                   {1024, 300000, 7, 8, 24},
                   {4000, 600000, 4, 2, 1}};
    ChannelData& a = song.channels[0];
    // At tick 10 a note-off of 60 comes before the next note-on of 60, and that order must
    // survive. Notes 127 and velocity 127 test the top of the data range.
    a.notes = {{0, 60, 100}, {10, 60, 0}, {10, 60, 90}, {10, 127, 127}, {4999, 127, 0}};
    a.programs = {{0, 0, 0}, {0, 1, 0}, {7, 0, 0}};
    a.bends = {{3, 127, 127}, {3000, 0, 0}};
    a.controllers[2] = {{7, 1, 0}, {7, 2, 0}, {9, 127, 0}};
    a.controllers[6] = {{0, 100, 0}};
    song.channels[15].notes = {{1000000, 1, 1}};
    song.lengthTicks = 1000000;
    return song;
}

// song -> MIDI -> song gives the same song, so the same image, the same note
// events and the same tempo map.
TEST(MidiSongTest, SongToMidiToSongIsTheSameSong) {
    struct Case {
        std::string name;
        SongData song;
    };
    std::vector<Case> cases = {{"busy", busySong()}};
    SongData show;
    std::string error;
    ASSERT_TRUE(decodeSong(kShowSong, kShowSongSize, show, &error)) << error;
    cases.push_back({"the show's song", show});
    for (const auto& entry : std::filesystem::directory_iterator(sourceDir() / "examples")) {
        if (entry.path().extension() == ".song")
            cases.push_back({entry.path().filename().string(), loadOrFail(entry.path())});
    }
    // The busy song, the show's song and at least two example files.
    ASSERT_GE(cases.size(), 4u) << "the examples were not found";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MidiFile midi;
        DroppedEvents dropped;
        ASSERT_TRUE(midiFromSong(c.song, midi, dropped, &error)) << error;
        // A song built within MIDI's ranges loses nothing on the way out.
        EXPECT_TRUE(dropped.empty()) << dropped.summary();
        const std::vector<uint8_t> bytes = writeMidiFile(midi);
        MidiFile read;
        ASSERT_TRUE(readMidiFile(bytes.data(), bytes.size(), read, &error)) << error;
        SongData back;
        DroppedEvents droppedBack;
        // c.song serves as the patch song, so bank, globals and speech come back from it. The ==
        // below then checks the music as well.
        ASSERT_TRUE(songFromMidi(read, c.song, back, droppedBack, &error)) << error;
        EXPECT_TRUE(droppedBack.empty()) << droppedBack.summary();
        EXPECT_EQ(back.tempos, c.song.tempos);
        EXPECT_EQ(notesOf(back), notesOf(c.song));
        EXPECT_TRUE(back == c.song);
    }
}

// One track per channel with notes, named after the song's channel and playing on
// it; the tempo track first.
TEST(MidiSongTest, TheMidiFileHasATempoTrackAndOneTrackPerChannel) {
    MidiFile midi;
    DroppedEvents dropped;
    std::string error;
    ASSERT_TRUE(midiFromSong(busySong(), midi, dropped, &error)) << error;
    EXPECT_EQ(midi.format, 1);
    EXPECT_EQ(midi.ticksPerQuarter, 96);
    // Channel 0 and channel 15 have notes, the rest do not. With the tempo track, that makes three
    // tracks.
    ASSERT_EQ(midi.tracks.size(), 3u);
    // Each track's first event is its track name, its text held in `bytes`.
    EXPECT_EQ(midi.tracks[0].events.front().bytes, "tempo map");
    EXPECT_EQ(midi.tracks[1].events.front().bytes, "channel 0");
    EXPECT_EQ(midi.tracks[2].events.front().bytes, "channel 15");
    // Every channel message of channel 15, note-offs included, must be a note-on on channel 16
    // (0x9F). The writer ends notes with velocity-0 note-ons.
    for (const MidiEvent& e : midi.tracks[2].events) {
        if (e.status < 0xF0) {
            EXPECT_EQ(e.status, 0x9F);
        }
    }
    // On tick 0: the two programs, then controller 7, then the note, as the
    // player sends them.
    std::vector<uint8_t> tickZero;
    // Only channel messages at tick 0 are gathered. The bend at tick 3 and the meta events are
    // left out.
    for (const MidiEvent& e : midi.tracks[1].events) {
        if (e.tick == 0 && e.status < 0xF0) tickZero.push_back(e.status);
    }
    EXPECT_EQ(tickZero, (std::vector<uint8_t>{0xC0, 0xC0, 0xB0, 0x90}));
    // Every track, tempo track included, ends at the song's length.
    for (const MidiTrack& t : midi.tracks) EXPECT_EQ(t.endTick, 1000000u);
}

// The tempo track repeats nothing: each record writes the tempo or the signature
// that changed (one that changes nothing keeps its tempo, so it reads back).
TEST(MidiSongTest, TheTempoTrackWritesOnlyWhatChanges) {
    SongData song = makeSong();
    song.lengthTicks = 4000;
    song.channels[0].notes = {{0, 60, 100}, {10, 60, 0}};
    // 384 changes only the signature, 896 only the tempo, and 1400 changes nothing.
    song.tempos = {{0, 500000, 3, 4, 8},
                   {384, 500000, 4, 4, 8},
                   {896, 428571, 4, 4, 8},
                   {1400, 428571, 4, 4, 8}};
    MidiFile midi;
    DroppedEvents dropped;
    std::string error;
    ASSERT_TRUE(midiFromSong(song, midi, dropped, &error)) << error;
    std::vector<std::pair<uint32_t, uint8_t>> written;
    for (const MidiEvent& e : midi.tracks[0].events) {
        // The track name is passed over, so only tempo and signature events are compared.
        if (e.type != kMetaTrackName) written.push_back({e.tick, e.type});
    }
    // The record at 1400 changes nothing, yet it is written as a tempo event so it still exists
    // when read back.
    EXPECT_EQ(written, (std::vector<std::pair<uint32_t, uint8_t>>{{0, kMetaTimeSignature},
                                                                  {384, kMetaTimeSignature},
                                                                  {896, kMetaTempo},
                                                                  {1400, kMetaTempo}}));
    const std::vector<uint8_t> bytes = writeMidiFile(midi);
    MidiFile read;
    ASSERT_TRUE(readMidiFile(bytes.data(), bytes.size(), read, &error)) << error;
    SongData back;
    ASSERT_TRUE(songFromMidi(read, song, back, dropped, &error)) << error;
    EXPECT_EQ(back.tempos, song.tempos);
}

// A tempo line without its last byte, as the format's own examples write it,
// still gives a MIDI time signature with the 8 32nd notes of a quarter (0 was
// written, which readers take as a broken signature).
TEST(MidiSongTest, ATempoLineWithoutItsSpareByteWritesEight32ndsPerQuarter) {
    // Neither tempo line gives the fourth value. The second is placed at bar 2, beat 1, tick 0.
    const std::string source =
        "song\n ticks_per_quarter 96\n tempo 0 500000 6/8\n tempo 2:1:0 400000 5/4\n"
        "patch 0\n amp_env_gain 127\nchannel 0\n program 0 0\n hit 0 60 100 10\n";
    SongData song;
    std::string error;
    ASSERT_TRUE(parseSongSource(source, "tempo.song", song, &error)) << error;
    MidiFile midi;
    DroppedEvents dropped;
    ASSERT_TRUE(midiFromSong(song, midi, dropped, &error)) << error;
    int signatures = 0;
    for (const MidiEvent& e : midi.tracks[0].events) {
        if (e.type != kMetaTimeSignature) continue;
        ++signatures;
        ASSERT_EQ(e.bytes.size(), 4u);
        // The fourth byte of a time signature event is the number of 32nd notes in a quarter.
        EXPECT_EQ(static_cast<uint8_t>(e.bytes[3]), 8) << "at tick " << e.tick;
    }
    // One signature for each tempo line, 6/8 and 5/4.
    EXPECT_EQ(signatures, 2);
}

// Records that share a tick read back as they were, whatever each one changes
// (the fuzzer found two tempo maps in one file: every record came twice).
TEST(MidiSongTest, RecordsOnOneTickReadBackAsTheyWere) {
    // Each case puts at least two records on one tick, in different combinations of what changes:
    // nothing, the tempo, the signature, or both.
    const std::vector<std::vector<TempoChange>> cases = {
        {{0, 500000, 3, 4, 8}, {0, 500000, 3, 4, 8}, {384, 500000, 4, 4, 8},
         {384, 500000, 4, 4, 8}, {1408, 428571, 4, 4, 8}, {1408, 428571, 4, 4, 8}},
        {{0, 500000, 3, 4, 8}, {0, 600000, 3, 4, 8}},
        {{0, 600000, 4, 4, 8}, {0, 600000, 3, 4, 8}},
        {{0, 500000, 3, 4, 8}, {0, 600000, 6, 8, 8}},
        {{0, 600000, 3, 4, 8}, {0, 700000, 6, 8, 8}, {0, 700000, 6, 8, 8}},
        {{100, 500000, 4, 4, 8}, {100, 500000, 4, 4, 8}, {100, 500000, 5, 4, 8}}};
    for (const std::vector<TempoChange>& tempos : cases) {
        SongData song = makeSong();
        song.lengthTicks = 2000;
        song.channels[0].notes = {{0, 60, 100}, {10, 60, 0}};
        song.tempos = tempos;
        MidiFile midi;
        DroppedEvents dropped;
        std::string error;
        ASSERT_TRUE(midiFromSong(song, midi, dropped, &error)) << error;
        const std::vector<uint8_t> bytes = writeMidiFile(midi);
        MidiFile read;
        ASSERT_TRUE(readMidiFile(bytes.data(), bytes.size(), read, &error)) << error;
        SongData back;
        ASSERT_TRUE(songFromMidi(read, song, back, dropped, &error)) << error;
        // Every case has at least two records, so tempos[1] exists.
        EXPECT_EQ(back.tempos, song.tempos) << "case with " << tempos.size() << " records, the second "
                                            << tempos[1].microsPerQuarter << " "
                                            << int{tempos[1].numerator} << "/"
                                            << int{tempos[1].denominator};
    }
}

// What a MIDI file cannot hold is counted: bytes above 127, denominators that are
// not powers of two, tempos beyond three bytes.
TEST(MidiSongTest, SongValuesAMidiFileCannotHoldAreCounted) {
    SongData song = makeSong();
    song.lengthTicks = 100;
    // 0x1000000 is 16777216, one past the three bytes a tempo event holds. A denominator of 6 is
    // not a power of two. The one record is counted under both kinds.
    song.tempos = {{0, 0x1000000, 5, 6, 0}};
    ChannelData& c = song.channels[2];
    // Note 200 and velocity 128 make the 2 notes counted. The valid third note is written.
    c.notes = {{0, 200, 100}, {0, 60, 128}, {0, 60, 100}};
    c.programs = {{0, 130, 0}};
    c.controllers[0] = {{0, 255, 0}};
    c.bends = {{0, 0, 128}};
    MidiFile midi;
    DroppedEvents dropped;
    std::string error;
    ASSERT_TRUE(midiFromSong(song, midi, dropped, &error)) << error;
    EXPECT_EQ(dropped.summary(),
              "1 controller values above 127, 2 notes with a number or velocity above 127, "
              "1 pitch bends with a data byte above 127, 1 program changes above 127, "
              "1 tempos of 0 or above 16777215 microseconds per quarter, "
              "1 time signatures with a denominator that is not a power of two");
    // A header's division holds ticks per quarter in 15 bits, up to 32767, because its top bit
    // marks SMPTE timing. 40000 cannot be written, so the conversion is refused.
    song.ticksPerQuarter = 40000;
    EXPECT_FALSE(midiFromSong(song, midi, dropped, &error));
    EXPECT_NE(error.find("40000 ticks per quarter"), std::string::npos) << error;
}

// The defaulted <=> orders messages by channel, tick, kind and data, so sorting gives one order,
// whatever track each came from.
struct Message {
    int channel;
    uint32_t tick;
    uint8_t kind;
    uint8_t data1;
    uint8_t data2;
    auto operator<=>(const Message&) const = default;
};

// The channel messages of a file, note-offs written as note-ons of velocity 0,
// sorted: what must survive MIDI -> song -> MIDI, wherever the tracks put them.
std::vector<Message> messagesOf(const MidiFile& midi) {
    std::vector<Message> out;
    for (const MidiTrack& t : midi.tracks) {
        for (const MidiEvent& e : t.events) {
            // Status bytes from 0xF0 up are meta events and SysEx. Only channel messages are
            // compared.
            if (e.status >= 0xF0) continue;
            Message m{e.status & 0x0F, e.tick, static_cast<uint8_t>(e.status & 0xF0), e.data1,
                      e.data2};
            // The release velocity is dropped as well, since the song stores note-offs as velocity
            // 0. The 0x81 40 0x40 of the file must match the velocity-0 note-on written back.
            if (m.kind == kMidiNoteOff) m = {m.channel, m.tick, kMidiNoteOn, m.data1, 0};
            out.push_back(m);
        }
    }
    // Sorting removes the differences in track layout between the read file and the written one.
    std::sort(out.begin(), out.end());
    return out;
}

TEST(MidiSongTest, MidiToSongToMidiKeepsEverySupportedEventAtItsTick) {
    // The tempo track gives 500000 and 6/8 at tick 0, then 0x061A80 = 400000 after a delta of 0x87
    // 0x40 = 960. The second track plays on channel index 1 with a program, a controller 5 change
    // and a bend. The third adds a drum note on channel index 9 and more notes on index 1.
    const Bytes file = smf(
        1, 3, 480,
        {track(kTempo120 + Bytes{0x00, 0xFF, 0x58, 0x04, 0x06, 0x03, 0x24, 0x08,  // 6/8
                                 0x87, 0x40, 0xFF, 0x51, 0x03, 0x06, 0x1A, 0x80}),
         track({0x00, 0xC1, 0x02, 0x00, 0x91, 40, 90, 0x00, 0xB1, 0x05, 0x30, 0x83, 0x60, 0x81,
                40, 0x40, 0x00, 0xE1, 0x10, 0x41, 0x00, 0x91, 41, 70, 0x81, 0x00, 0x91, 41, 0}),
         track({0x00, 0x99, 36, 127, 0x78, 0x89, 36, 0x00, 0x00, 0x91, 47, 60, 0x78, 0x91, 47,
                0x00})});
    MidiFile midi;
    std::string error;
    ASSERT_TRUE(readMidiFile(file.data(), file.size(), midi, &error)) << error;
    SongData patches = makeSong();
    // Three patches, so program 2 on channel index 1 is in the bank and nothing is dropped.
    patches.bank = layOutBank({makePatch(), makePatch(), makePatch()});
    SongData song;
    DroppedEvents dropped;
    ASSERT_TRUE(songFromMidi(midi, patches, song, dropped, &error)) << error;
    EXPECT_TRUE(dropped.empty()) << dropped.summary();
    MidiFile again;
    ASSERT_TRUE(midiFromSong(song, again, dropped, &error)) << error;
    EXPECT_EQ(messagesOf(again), messagesOf(midi));
    // The 6/8 signature, with 8 as its spare byte, carries into the record made by the tempo
    // change at 960.
    EXPECT_EQ(song.tempos, (std::vector<TempoChange>{{0, 500000, 6, 8, 8}, {960, 400000, 6, 8, 8}}));
}

// The source written for a MIDI file marks the first event of every bar with its
// bar:beat:tick, and that position is the event's tick for the compiler too.
TEST(MidiSongTest, BarCommentsGiveTheTickOfTheLineBelow) {
    SongData song = busySong();
    // Channel 15's note at tick 1000000 is cleared so the song can end at 5000.
    song.channels[15] = ChannelData{};
    song.lengthTicks = 5000;
    std::vector<SongEvent>& notes = song.channels[0].notes;
    // Adds 20 note-offs of 50, every 250 ticks from 100 to 4850, so the bars hold events for the
    // comments to mark.
    for (uint32_t t = 100; t <= 5000; t += 250) notes.push_back({t, 50, 0});
    // stable_sort keeps events on one tick in their original order, such as the note-off and
    // note-on of 60 at tick 10.
    std::stable_sort(notes.begin(), notes.end(),
                     [](const SongEvent& x, const SongEvent& y) { return x.tick < y.tick; });
    SourceStyle style;
    style.barComments = true;
    const std::string source = writeSongSource(song, style);
    // Every event that follows a comment gets the comment's position as its time.
    std::istringstream in(source);
    std::ostringstream rewritten;
    // A bar comment is two spaces, "#" and bar:beat:tick alone on a line.
    const std::regex comment(R"(^  # (\d+:\d+:\d+)$)");
    // Any event line: two spaces, its kind, its numeric time, then the rest, which is kept.
    const std::regex event(R"(^  (\w+) \d+ (.*)$)");
    std::string position;
    int comments = 0;
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_match(line, m, comment)) {
            position = m[1];
            ++comments;
            continue;
        }
        // Only the first event after a comment takes its position. Clearing `position` leaves the
        // following lines as written.
        if (!position.empty() && std::regex_match(line, m, event)) {
            line = "  " + std::string(m[1]) + " " + position + " " + std::string(m[2]);
            position.clear();
        }
        rewritten << line << '\n';
    }
    // The 5000 ticks at 96 per quarter must give at least ten bar comments.
    EXPECT_GE(comments, 10) << source;
    SongData compiled;
    std::string error;
    ASSERT_TRUE(parseSongSource(rewritten.str(), "rewritten", compiled, &error)) << error;
    // Equality means every bar:beat:tick compiled to the tick it replaced.
    EXPECT_TRUE(compiled == song) << rewritten.str();
}

// examples/small.mid is what our writer makes of examples/small.song.
TEST(MidiSongTest, TheExampleMidiFileIsTheExampleSongWritten) {
    const SongData song = loadOrFail(sourceDir() / "examples" / "small.song");
    MidiFile midi;
    DroppedEvents dropped;
    std::string error;
    ASSERT_TRUE(midiFromSong(song, midi, dropped, &error)) << error;
    std::ifstream in(sourceDir() / "examples" / "small.mid", std::ios::binary);
    const std::vector<uint8_t> committed((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
    // The bytes must match the committed file exactly.
    EXPECT_EQ(writeMidiFile(midi), committed)
        << "regenerate it: velmora-songc --to-midi examples/small.song -o examples/small.mid";
}


// The writer's bytes, against a file built by hand: running status within a
// track, renewed after a meta event, the End of Track at the track's end tick.
TEST(MidiSongTest, TheWriterWritesTheBytesAReaderExpects) {
    MidiFile midi;
    midi.format = 0;
    midi.ticksPerQuarter = 96;
    MidiTrack t;
    // The note-off and the text event share tick 200 with the last note-on. 0x06 is the meta type
    // written.
    t.events = {midiMessage(0, 0x90, 60, 100), midiMessage(200, 0x90, 60, 0),
                midiMeta(200, 0x06, "A"), midiMessage(200, 0x90, 62, 1)};
    t.endTick = 300;
    midi.tracks = {t};
    // The delta 200 is written 0x81 0x48 (128 + 72), and the 0x90 is left out by running status.
    // After the meta event the 0x90 is written again. The last delta, 0x64 = 100, brings the End
    // of Track to 300.
    const Bytes expected = smf(0, 1, 96,
                               {chunk("MTrk", {0x00, 0x90, 60, 100, 0x81, 0x48, 60, 0, 0x00, 0xFF,
                                               0x06, 0x01, 'A', 0x00, 0x90, 62, 1, 0x64, 0xFF,
                                               0x2F, 0x00})});
    EXPECT_EQ(writeMidiFile(midi), expected);
}

// A gap longer than a delta time holds is split by empty text events, which the
// conversion passes over without a word.
TEST(MidiSongTest, AGapLongerThanADeltaTimeKeepsItsTick) {
    MidiFile midi;
    midi.format = 0;
    midi.ticksPerQuarter = 96;
    MidiTrack t;
    // 0x10000005 is beyond 0x0FFFFFFF, the largest 4-byte delta, so the writer must split the gap.
    t.events = {midiMessage(0, 0x90, 60, 100), midiMessage(0x10000005, 0x90, 60, 0)};
    t.endTick = 0x10000005;
    midi.tracks = {t};
    const std::vector<uint8_t> bytes = writeMidiFile(midi);
    MidiFile read;
    std::string error;
    ASSERT_TRUE(readMidiFile(bytes.data(), bytes.size(), read, &error)) << error;
    ASSERT_EQ(read.tracks.size(), 1u);
    // Reading back gives the note-off at its own tick and the same end tick, with the filler
    // events in between.
    EXPECT_EQ(read.tracks[0].events.back(), t.events.back());
    EXPECT_EQ(read.tracks[0].endTick, t.endTick);
    SongData song;
    DroppedEvents dropped;
    songFromMidi(read, makeSong(), song, dropped, &error);  // too long for a song image
    // Whatever the conversion returns, the filler text events must not be counted as dropped.
    EXPECT_TRUE(dropped.empty()) << dropped.summary();
}

}  // namespace
}  // namespace velmora
