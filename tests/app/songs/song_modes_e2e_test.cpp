// The real executable's song modes: --events, --export-song and --song.
#include <gtest/gtest.h>

#include "executable_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace velmora {
namespace {

namespace fs = std::filesystem;

// The fixture adds nothing of its own: run, read, lines, write and path come from ExecutableTest,
// and read returns the output of the most recent run.
class SongModesExecutable : public testing::ExecutableTest {};

TEST_F(SongModesExecutable, EventsOfTheShowsSong) {
    // With no --song, --events prints the embedded show's song as CSV: a header line, then one
    // line per event, so 5384 pins the whole song.
    ASSERT_EQ(run("--events"), 0) << read("stderr");
    const std::vector<std::string> csv = lines("stdout");
    ASSERT_EQ(csv.size(), 5384u);
    EXPECT_EQ(csv[0], "channel,note,velocity,time_ms");
    std::string firstDrum;
    for (const std::string& line : csv) {
        // rfind with position 0 is a prefix test, so this finds the first event on channel 4.
        if (line.rfind("4,", 0) == 0) {
            firstDrum = line;
            break;
        }
    }
    // The exact time of its frame (before, a 32nd-note grid gave 8684: ahead of the sound).
    EXPECT_EQ(firstDrum, "4,36,100,7058");
    // The time of the last event, taken from its last comma on: 108692 ms.
    EXPECT_EQ(csv.back().substr(csv.back().rfind(',')), ",108692");
}

TEST_F(SongModesExecutable, ExportWritesTheImageAndSongReadsItBack) {
    // The exported image's size is pinned at 28317 bytes, so any change to the image layout shows
    // here.
    ASSERT_EQ(run("--export-song '" + path("show.bin") + "'"), 0) << read("stderr");
    EXPECT_EQ(fs::file_size(path("show.bin")), 28317u);
    ASSERT_EQ(run("--events"), 0);
    const std::string embedded = read("stdout");
    // Reading the exported image back must give exactly the embedded song's events, so export and
    // import agree.
    ASSERT_EQ(run("--song '" + path("show.bin") + "' --events"), 0) << read("stderr");
    EXPECT_EQ(read("stdout"), embedded);
}

TEST_F(SongModesExecutable, SongTakesASourceFile) {
    write("tiny.song",
          "patch 0\n"
          "channel 2\n"
          "  hit 0 60 100 128   # half a second at the default tempo\n");
    // The single hit becomes two events: a note-on at 0 and a velocity-0 note-off at 500 ms.
    ASSERT_EQ(run("--song '" + path("tiny.song") + "' --events"), 0) << read("stderr");
    EXPECT_EQ(read("stdout"), "channel,note,velocity,time_ms\n2,60,100,0\n2,60,0,500\n");
    ASSERT_EQ(run("--song '" + path("tiny.song") + "' --export-song '" + path("tiny.bin") + "'"),
              0);
    // Even this one-note song gives an image above 100 bytes.
    EXPECT_GT(fs::file_size(path("tiny.bin")), 100u);
}

TEST_F(SongModesExecutable, BadSongFilesEndWithStatus2AndAMessage) {
    write("broken.song", "channel 2\n  note 0 60 300\n");
    // Six bytes are too few for an image header; the error falls at byte 4, inside the length in
    // ticks.
    write("cut.bin", std::string("\x80\0\0\0\x10\0", 6));
    // MThd, its length and its 6-byte body fill bytes 0 to 13 and "MTrk" fills 14 to 17, so the
    // 9-byte claim at byte 18 has no bytes after it.
    write("cut.mid", std::string("MThd\0\0\0\x06\0\0\0\x01\0\x60MTrk\0\0\0\x09", 22));
    write("plain.song", "patch 0\nchannel 1\n  note 3 60 100\n");
    // A little-endian UTF-16 byte order mark ahead of the text makes the reader refuse it rather
    // than parse it.
    write("utf16.song", std::string("\xFF\xFEp\0a\0t\0c\0h\0 \0\x30\0\n\0", 18));
    struct Case {
        std::string arguments;
        const char* message;
    };
    const Case cases[] = {
        {"--song '" + path("broken.song") + "' --events", "broken.song:2: velocity"},
        {"--song '" + path("cut.bin") + "' --events",
         "bad song image at byte 4: image ends inside header (length in ticks) (a song is read "
         "as a song image, a song source or a Standard MIDI File)"},
        {"--song '" + path("cut.mid") + "' --events",
         "cut.mid: bad MIDI file at byte 18: chunk 'MTrk' claims 9 bytes, only 0 follow"},
        {"--song '" + path("utf16.song") + "' --wav '" + path("x.wav") + "'",
         "utf16.song: this is UTF-16 text (little-endian); song sources are UTF-8"},
        {"--song '" + path("plain.song") + "' --patches '" + path("plain.song") + "' --events",
         "--patches applies to a MIDI file, and this is a song"},
        {"--song '" + path("cut.mid") + "' --patches '' --events",
         "--patches: an empty file name (give a song)"},
        // Bytes that are no song are refused as such, not as a song that --patches missed.
        {"--song '" + path("cut.bin") + "' --patches '" + path("plain.song") + "' --events",
         "cut.bin: bad song image at byte 4"},
        {"--song '" + path("missing") + "' --export-song '" + path("x.bin") + "'",
         "cannot be opened"},
    };
    // Every case must end with status 2, the expected message on stderr and nothing on stdout.
    for (const Case& k : cases) {
        EXPECT_EQ(run(k.arguments), 2) << k.arguments;
        EXPECT_NE(read("stderr").find(k.message), std::string::npos) << read("stderr");
        EXPECT_EQ(read("stdout"), "") << k.arguments;
    }
    // The cases naming x.bin and x.wav fail, and neither output file may be left behind.
    EXPECT_FALSE(fs::exists(path("x.bin")));
    EXPECT_FALSE(fs::exists(path("x.wav")));
}

}  // namespace
}  // namespace velmora
