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
    void SetUp() override {
        ExecutableTest::SetUp();
        songCompiler_ = fs::path(std::getenv("VELMORA_BINARY_DIR")) / "tools" / "velmora-songc";
        source_ = fs::path(std::getenv("VELMORA_SOURCE_DIR"));
    }

    // The words joined by spaces.
    int songc(std::initializer_list<std::string> words) {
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
    const Case cases[] = {
        {source_ / "data" / "velmora.song", ""},
        {source_ / "examples" / "small.song", "--patches"},
        {source_ / "examples" / "speech.song", "--patches"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.song.string());
        ASSERT_EQ(songc({"--to-midi", quoted(c.song), "-o", at("song.mid")}), 0)
            << read("stderr");
        EXPECT_EQ(read("stderr"), "");
        // As written: the file is ours, not a General MIDI file. Nothing is dropped;
        // the only warnings may be notes the song itself leaves sounding at its end
        // and the song's own bends, kept and not played.
        ASSERT_EQ(songc({"--from-midi", at("song.mid"), "--as-is", "--quiet", c.patches, c.patches.empty() ? "" : quoted(c.song), "-o", at("back.song")}), 0)
            << read("stderr");
        for (const std::string& line : lines("stderr")) {
            const bool expected = line.find("left hanging (no note-off)") != std::string::npos ||
                                  line.find("kept as bend lines") != std::string::npos;
            EXPECT_TRUE(expected) << line;
        }
        const std::string original = events(quoted(c.song));
        EXPECT_GT(original.size(), 40u);
        EXPECT_EQ(events(at("back.song")), original);
    }
}

// The report on stderr: a line per MIDI channel and what was dropped; --quiet
// keeps only the warnings.
TEST_F(MidiConversionExecutable, TheReportSaysWhatBecameOfEachChannel) {
    writeBytes("busy.mid",
               testing::smf(0, 1, 96,
                            {testing::track({0x00, 0xF0, 0x01, 0xF7, 0x00, 0xB0, 0x0A, 0x40, 0x00,
                                             0x90, 60, 100, 0x60, 0xB0, 0x0A, 0x20, 0x00, 0x80,
                                             60, 0})}));
    ASSERT_EQ(songc({"--from-midi", at("busy.mid"), "-o", at("busy.song")}), 0)
        << read("stderr");
    const std::string prefix = "velmora-songc: " + path("busy.mid") + ": ";
    const std::vector<std::string> report = lines("stderr");
    ASSERT_EQ(report.size(), 4u) << read("stderr");
    EXPECT_EQ(report[0], prefix + "format 0, 1 track, 96 ticks per quarter, read as a General "
                                  "MIDI file (--as-is reads it as written)");
    EXPECT_EQ(report[1], prefix + "MIDI 1: 1 note -> song channel 0 (as in the file), program 0 "
                                  "-> patch 0 (piano: keys)");
    EXPECT_EQ(report[2], prefix + "warning: MIDI 1: left out: 2 controller 10 events");
    EXPECT_EQ(report[3], prefix + "warning: dropped what a song cannot hold: 1 SysEx messages, "
                                  "2 controller 10 events");
    EXPECT_NE(read("busy.song").find("  note 96 60 0\n"), std::string::npos);
    EXPECT_EQ(run("--song " + at("busy.song") + " --events"), 0) << read("stderr");

    ASSERT_EQ(songc({"--from-midi", at("busy.mid"), "--quiet", "-o", at("busy.song")}), 0);
    EXPECT_EQ(lines("stderr"), std::vector<std::string>(report.begin() + 2, report.end()));
}

// One command turns a General MIDI file's drums into the kit's notes on song
// channel 4, the notes the beams follow; `velmora --song FILE.mid` plays the same
// events as the two steps; -o - writes the source to standard output.
TEST_F(MidiConversionExecutable, GeneralMidiDrumsDriveTheKitAndThePreviewMatches) {
    // Kick 35, snare 40, hi-hat 42, a tom 45 on MIDI channel 10; a melody on channel 1.
    writeBytes("drums.mid",
               testing::smf(0, 1, 96,
                            {testing::track({0x00, 0x99, 35, 100, 0x00, 0x99, 42, 90, 0x00, 0x90,
                                             60, 80, 0x30, 0x89, 35, 0, 0x00, 0x89, 42, 0,
                                             0x30, 0x99, 40, 110, 0x00, 0x99, 45, 100, 0x30,
                                             0x99, 40, 0, 0x00, 0x99, 45, 0, 0x00, 0x80, 60,
                                             0})}));
    const std::string bank = quoted(source_ / "examples" / "sequencer_bank.song");
    ASSERT_EQ(songc({"--from-midi", at("drums.mid"), "--patches", bank, "--drum-map", "45=36",
                     "-o", at("drums.song")}),
              0)
        << read("stderr");
    const std::string twoSteps = events(at("drums.song"));
    // Kick, kick (the tom), snare, each with its note-off; the hi-hat has no kit note.
    std::vector<std::string> kit;
    for (const std::string& line : lines("stdout")) {
        if (line.rfind("4,", 0) == 0) kit.push_back(line.substr(0, line.rfind(',')));
    }
    EXPECT_EQ(kit, (std::vector<std::string>{"4,36,100", "4,36,0", "4,37,110", "4,36,100",
                                             "4,37,0", "4,36,0"}))
        << twoSteps;

    // The preview takes no maps of its own: without --drum-map the tom is left out.
    ASSERT_EQ(songc({"--from-midi", at("drums.mid"), "--patches", bank, "-o", at("plain.song")}),
              0);
    ASSERT_EQ(run("--song " + at("drums.mid") + " --patches " + bank + " --events"), 0)
        << read("stderr");
    const std::string preview = read("stdout");
    EXPECT_NE(read("stderr").find("warning: MIDI 10: 2 drum notes without a kit note left out"),
              std::string::npos)
        << read("stderr");
    EXPECT_EQ(preview, events(at("plain.song")));
    EXPECT_NE(preview, twoSteps);

    // A file our writer made is read as written, so our example plays as its song.
    const fs::path example = source_ / "examples" / "small";
    EXPECT_EQ(events(quoted(example.string() + ".mid") + " --patches " +
                     quoted(example.string() + ".song")),
              events(quoted(example.string() + ".song")));

    ASSERT_EQ(songc({"--from-midi", at("drums.mid"), "--quiet", "-o", "-"}), 0) << read("stderr");
    EXPECT_EQ(read("stdout").rfind("# Song source written from", 0), 0u) << read("stdout");
    EXPECT_FALSE(fs::exists(path("-")));

    // --image writes the song image: the same events as the source.
    ASSERT_EQ(songc({"--from-midi", at("drums.mid"), "--patches", bank, "--image", "-o",
                     at("plain.bin")}),
              0)
        << read("stderr");
    EXPECT_EQ(events(at("plain.bin")), events(at("plain.song")));
}

TEST_F(MidiConversionExecutable, BadFilesAndCommandLinesEndWithStatusTwo) {
    const std::string song = quoted(source_ / "data" / "velmora.song");
    const std::string mid = quoted(source_ / "examples" / "small.mid");
    Bytes truncated = testing::smf(0, 1, 96, {testing::track({0x00, 0x90, 60, 100})});
    truncated.resize(truncated.size() - 2);
    writeBytes("truncated.mid", truncated);
    writeBytes("smpte.mid", testing::smf(0, 1, 0xE250, {testing::track({})}));
    fs::create_directory(path("folder.mid"));
    const std::string out = at("out");
    struct Case {
        std::initializer_list<std::string> arguments;
        const char* message;
    };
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
        {{"--from-midi", mid, "--channel-map", "17=1", "-o", out},
         "--channel-map: \"17=1\": a MIDI channel must be 1 to 16"},
        {{"--from-midi", mid, "--drum-map", "36", "-o", out}, "expected FROM=TO"},
        {{"--from-midi", mid, "--drum-program", "128", "-o", out}, "--drum-program"},
        // Options given empty are refused, each alike, and the number syntax is the maps'.
        {{"--from-midi", mid, "--channel-map", "''", "-o", out}, "--channel-map: an empty map"},
        {{"--from-midi", mid, "--program-map", "''", "-o", out}, "--program-map: an empty map"},
        {{"--from-midi", mid, "--drum-map", "''", "-o", out}, "--drum-map: an empty map"},
        {{"--from-midi", mid, "--patches", "''", "-o", out}, "--patches: an empty file name"},
        {{"--from-midi", mid, "--drum-program", "0x10", "-o", out},
         "--drum-program: \"0x10\": the kit's program must be 0 to 127"},
        {{"--from-midi", mid, "--program-map", "1=0,1=5", "-o", out},
         "\"1=5\": a General MIDI program 1 is mapped already, by \"1=0\""},
        {{"--to-midi", song, "--as-is", "-o", out}, "requires"},
        {{"--from-midi", mid, "--patches", mid, "-o", out},
         "this is a Standard MIDI File, not a song"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(*(c.arguments.begin() + 1));
        EXPECT_EQ(songc(c.arguments), 2);
        EXPECT_NE(read("stderr").find(c.message), std::string::npos) << read("stderr");
        EXPECT_FALSE(fs::exists(path("out")));
    }
}

}  // namespace
}  // namespace velmora
