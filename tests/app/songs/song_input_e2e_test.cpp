// Inputs that are not song files, end to end: velmora --song and every input of
// velmora-songc refuse a directory, an endless device, a pipe with no writer and a
// file beyond the size limit with a message naming it and status 2, before reading
// any of it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "executable_fixture.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

class SongInputExecutable : public testing::ExecutableTest {
protected:
    void SetUp() override {
        ExecutableTest::SetUp();
        songCompiler_ = fs::path(std::getenv("VELMORA_BINARY_DIR")) / "tools" / "velmora-songc";
        fs::create_directory(path("folder.song"));
        ASSERT_EQ(::mkfifo(path("pipe.song").c_str(), 0600), 0);
        // Sparse: 65 MiB that take no room on the disk, all NUL bytes after a
        // header that would make a valid start of an image.
        std::ofstream(path("huge.song"), std::ios::binary) << "x";
        fs::resize_file(path("huge.song"), 65u << 20);
        // A good MIDI file, for the input that takes patches from a song beside it.
        const char* source = std::getenv("VELMORA_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        ASSERT_EQ(runProgram(songCompiler_,
                             "--to-midi '" + (fs::path(source) / "data" / "velmora.song").string() +
                                 "' -o '" + path("show.mid") + "'"),
                  0)
            << read("stderr");
    }

    fs::path songCompiler_;
};

TEST_F(SongInputExecutable, NonSongFilesAreRefusedWithStatus2) {
    // Every way a file comes in; "{in}" stands for it.
    struct Reader {
        const char* name;
        bool compiler;  // velmora-songc rather than velmora
        std::string arguments;
    };
    const std::string midi = "'" + path("show.mid") + "'";
    const std::string out = " -o '" + path("out.bin") + "'";
    const Reader readers[] = {
        {"velmora --song", false, "--song {in} --events"},
        {"velmora-songc", true, "{in}" + out},
        {"velmora-songc --patches", true, "--from-midi " + midi + " --patches {in}" + out},
        {"velmora-songc --from-midi", true, "--from-midi {in}" + out},
    };
    struct Input {
        std::string file;
        const char* message;
    };
    const Input inputs[] = {
        {path("folder.song"), "is a directory"},
        {"/dev/zero", "is not a regular file"},
        {path("pipe.song"), "is not a regular file"},
        {path("huge.song"), "holds at most 64 MiB"},
    };
    for (const Input& input : inputs) {
        for (const Reader& reader : readers) {
            SCOPED_TRACE(std::string(reader.name) + " " + input.file);
            std::string arguments = reader.arguments;
            arguments.replace(arguments.find("{in}"), 4, "'" + input.file + "'");
            // A timeout (status -1) would mean the input was being read: /dev/zero and
            // a pipe with no writer never end.
            const int status =
                reader.compiler ? runProgram(songCompiler_, arguments, 60) : run(arguments, 60);
            EXPECT_EQ(status, 2);
            const std::string error = read("stderr");
            EXPECT_NE(error.find(input.file + ": "), std::string::npos) << error;
            EXPECT_NE(error.find(input.message), std::string::npos) << error;
            EXPECT_EQ(read("stdout"), "");
            EXPECT_FALSE(fs::exists(path("out.bin")));
        }
    }
}

}  // namespace
}  // namespace velmora
