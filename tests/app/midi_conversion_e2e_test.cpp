// velmora-songc's MIDI conversions end to end: the show's song and the examples
// through a MIDI file and back give the same note events; bad files and bad
// command lines end with status 2 and a message; what is dropped is said in one line.
#include <gtest/gtest.h>

#include "executable_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "../formats/midi_bytes.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;

class MidiConversionExecutable : public testing::ExecutableTest {
protected:
    // The base SetUp runs first, so the main executable has been checked and the scratch folder
    // exists before the song compiler's path is built beside it.
    void SetUp() override {
        ExecutableTest::SetUp();
        songCompiler_ = fs::path(std::getenv("VELMORA_BINARY_DIR")) / "tools" / "velmora-songc";
        source_ = fs::path(std::getenv("VELMORA_SOURCE_DIR"));
    }

    // The words joined by spaces.
    int songc(std::initializer_list<std::string> words) {
        // The words are not quoted here, so callers pass paths through quoted or at; an empty word
        // only adds a space, which the shell ignores.
        std::string arguments;
        for (const std::string& word : words) arguments += word + ' ';
        return runProgram(songCompiler_, arguments);
    }
    static std::string quoted(const fs::path& p) {
        std::string text = p.string();
        text.insert(text.begin(), '\'');
        return text + '\'';
    }
    std::string at(const char* file) const { return quoted(path(file)); }
    void writeBytes(const char* file, const Bytes& bytes) const {
        write(file, std::string(bytes.begin(), bytes.end()));
    }

    // The --events output of a song file.
    std::string events(const std::string& song) {
        // This run writes over the same stdout and stderr files that songc uses, so the listing
        // must be read at once, before any other run.
        EXPECT_EQ(run("--song " + song + " --events"), 0) << read("stderr");
        return read("stdout");
    }

    fs::path songCompiler_;
    fs::path source_;
};

TEST_F(MidiConversionExecutable, SongsThroughAMidiFileKeepTheirNoteEvents) {
    struct Case {
        fs::path song;
        std::string patches;  // "--patches" for songs whose own patches are to be kept
    };
    // The show's own song is converted back with no patch source, while each example song passes
    // --patches followed by itself, so its own patches return in back.song.
    const Case cases[] = {
        {source_ / "data" / "velmora.song", ""},
        {source_ / "examples" / "small.song", "--patches"},
        {source_ / "examples" / "speech.song", "--patches"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.song.string());
        ASSERT_EQ(songc({"--to-midi", quoted(c.song), "-o", at("song.mid")}), 0)
            << read("stderr");
        // Stderr must stay empty, because a conversion that drops nothing reports nothing.
        EXPECT_EQ(read("stderr"), "");
        ASSERT_EQ(songc({"--from-midi", at("song.mid"), c.patches, c.patches.empty() ? "" : quoted(c.song), "-o", at("back.song")}), 0)
            << read("stderr");
        EXPECT_EQ(read("stderr"), "");
        const std::string original = events(quoted(c.song));
        // A listing this long rules out two empty or near-empty outputs matching trivially.
        EXPECT_GT(original.size(), 40u);
        // The --events listings are compared rather than the song texts, so only the note events
        // have to survive the round trip.
        EXPECT_EQ(events(at("back.song")), original);
    }
}

TEST_F(MidiConversionExecutable, WhatTheSongCannotHoldIsNamedInOneLine) {
    // The track holds one SysEx message and two controller 10 events around a single note, which
    // are the counts the expected message names.
    writeBytes("busy.mid",
               testing::smf(0, 1, 96,
                            {testing::track({0x00, 0xF0, 0x01, 0xF7, 0x00, 0xB0, 0x0A, 0x40, 0x00,
                                             0x90, 60, 100, 0x60, 0xB0, 0x0A, 0x20, 0x00, 0x80,
                                             60, 0})}));
    ASSERT_EQ(songc({"--from-midi", at("busy.mid"), "-o", at("busy.song")}), 0)
        << read("stderr");
    const std::vector<std::string> messages = lines("stderr");
    // Every dropped kind must be reported together in exactly one line, not one line per event.
    ASSERT_EQ(messages.size(), 1u) << read("stderr");
    EXPECT_NE(messages[0].find("dropped what a song cannot hold: 1 SysEx messages, "
                               "2 controller 10 events"),
              std::string::npos)
        << messages[0];
    // The note itself survives in the song text, and the next line checks that the main executable
    // can load the written song.
    EXPECT_NE(read("busy.song").find("  note 96 60 0\n"), std::string::npos);
    EXPECT_EQ(run("--song " + at("busy.song") + " --events"), 0) << read("stderr");
}

TEST_F(MidiConversionExecutable, BadFilesAndCommandLinesEndWithStatusTwo) {
    const std::string song = quoted(source_ / "data" / "velmora.song");
    const std::string mid = quoted(source_ / "examples" / "small.mid");
    Bytes truncated = testing::smf(0, 1, 96, {testing::track({0x00, 0x90, 60, 100})});
    // Cutting off the last two bytes leaves the track shorter than its header says, which the
    // converter reports by byte offset.
    truncated.resize(truncated.size() - 2);
    writeBytes("truncated.mid", truncated);
    // The converter reads this time division as SMPTE, as the expected message shows, and refuses
    // it.
    writeBytes("smpte.mid", testing::smf(0, 1, 0xE250, {testing::track({})}));
    fs::create_directory(path("folder.mid"));
    const std::string out = at("out");
    struct Case {
        std::initializer_list<std::string> arguments;
        const char* message;
    };
    // The last five cases are command-line errors: no -o, a second input, two conversion modes,
    // --patches without --from-midi, and --to-midi with --cpp.
    const Case cases[] = {
        {{"--from-midi", at("truncated.mid"), "-o", out}, "bad MIDI file at byte 18: "},
        {{"--from-midi", at("smpte.mid"), "-o", out}, "SMPTE time division (30 frames per second)"},
        {{"--from-midi", at("missing.mid"), "-o", out}, "missing.mid: cannot be opened"},
        {{"--from-midi", at("folder.mid"), "-o", out}, "folder.mid: is a directory, not a MIDI file"},
        {{"--from-midi", song, "-o", out}, "not a MIDI file"},
        {{"--from-midi", mid, "--patches", at("missing.song"), "-o", out}, "missing.song"},
        {{"--to-midi", at("truncated.mid"), "-o", out}, "truncated.mid"},
        {{"--from-midi", mid}, "nothing to write"},
        {{"--from-midi", mid, song, "-o", out}, "excludes"},
        {{"--from-midi", mid, "--to-midi", song, "-o", out}, "excludes"},
        {{song, "--patches", song, "-o", out}, "requires"},
        {{"--to-midi", song, "--cpp", at("out.cpp")}, "excludes"},
    };
    for (const Case& c : cases) {
        // The second word is usually the input file, which is enough to tell the cases apart.
        SCOPED_TRACE(*(c.arguments.begin() + 1));
        EXPECT_EQ(songc(c.arguments), 2);
        EXPECT_NE(read("stderr").find(c.message), std::string::npos) << read("stderr");
        // No case may leave an output file behind, including those that fail before reading any
        // input.
        EXPECT_FALSE(fs::exists(path("out")));
    }
}

}  // namespace
}  // namespace velmora
