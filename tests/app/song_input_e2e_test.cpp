// Song inputs that are not song files, end to end: velmora --song and velmora-songc
// refuse a directory, an endless device, a pipe with no writer and a file beyond
// the size limit with a message naming it and status 2, before reading any of it.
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
    }

    fs::path songCompiler_;
};

TEST_F(SongInputExecutable, NonSongFilesAreRefusedWithStatus2) {
    struct Input {
        std::string file;
        const char* message;
    };
    const Input inputs[] = {
        {path("folder.song"), "is a directory"},
        {"/dev/zero", "is not a regular file"},
        {path("pipe.song"), "is not a regular file"},
        {path("huge.song"), "a song file holds at most 64 MiB"},
    };
    for (const Input& input : inputs) {
        const std::string quoted = "'" + input.file + "'";
        // A timeout (status -1) would mean the input was being read: /dev/zero and a
        // pipe with no writer never end.
        for (const bool compiler : {false, true}) {
            SCOPED_TRACE((compiler ? "velmora-songc " : "velmora --song ") + input.file);
            const int status =
                compiler ? runProgram(songCompiler_, quoted + " -o '" + path("out.bin") + "'", 60)
                         : run("--song " + quoted + " --events", 60);
            EXPECT_EQ(status, 2);
            const std::string error = read("stderr");
            EXPECT_NE(error.find(input.file + ": "), std::string::npos) << error;
            EXPECT_NE(error.find(input.message), std::string::npos) << error;
            EXPECT_EQ(read("stdout"), "");
        }
        EXPECT_FALSE(fs::exists(path("out.bin")));
    }
}

}  // namespace
}  // namespace velmora
