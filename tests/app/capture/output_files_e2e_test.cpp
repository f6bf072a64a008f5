// Every mode that writes a file, end to end, against targets that cannot or must not
// be written: each ends with the documented status, leaves no temporary file, and
// leaves whatever was at the target as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../small_file_system.h"
#include "executable_fixture.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// One output-writing mode; "{out}" in its arguments stands for the target.
struct OutputMode {
    const char* name;
    bool songCompiler;  // velmora-songc rather than velmora
    std::string arguments;
};

class OutputFilesExecutable : public testing::ExecutableTest {
protected:
    void SetUp() override {
        ExecutableTest::SetUp();
        songCompiler_ = fs::path(std::getenv("VELMORA_BINARY_DIR")) / "tools" / "velmora-songc";
        const char* source = std::getenv("VELMORA_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        const std::string song = "'" + (fs::path(source) / "data" / "velmora.song").string() + "'";
        const std::string smallMidi =
            "'" + (fs::path(source) / "examples" / "small.mid").string() + "'";
        // Each writes more than 1 KiB, so that a file size limit of 1 block stops it midway.
        modes_ = {
            {"--frame", false, "--frame 40 --size 160x90 --out {out}"},
            {"--wav", false, "--wav {out} --seconds 1"},
            {"--export-song", false, "--export-song {out}"},
            {"velmora-songc -o", true, song + " -o {out}"},
            {"velmora-songc --cpp", true, song + " --cpp {out}"},
            {"velmora-songc --to-midi", true, "--to-midi " + song + " -o {out}"},
            // Quiet: the conversion report would fill the 1 KiB that the "write fails
            // midway" case allows every file, stderr too, before the error is said.
            {"velmora-songc --from-midi", true, "--from-midi " + smallMidi + " --quiet -o {out}"},
            {"--video", false, "--video {out} --size 32x18 --from 40 --to 40.2"},
        };
    }

    int runMode(const OutputMode& mode, const fs::path& target, const std::string& setup = "") {
        std::string arguments = mode.arguments;
        arguments.replace(arguments.find("{out}"), 5, "'" + target.string() + "'");
        return runProgram(mode.songCompiler ? songCompiler_ : executable_, arguments, 120, setup);
    }

    // Name -> content of everything in a folder, so that a temporary file left
    // behind or any change to what was there shows up.
    static std::map<std::string, std::string> snapshot(const fs::path& folder) {
        std::map<std::string, std::string> entries;
        for (const auto& entry : fs::directory_iterator(folder)) {
            std::string content = "<not a regular file>";
            if (entry.is_directory()) content = "<folder>";
            if (entry.is_character_file()) content = "<character device>";
            if (entry.is_regular_file()) {
                std::ifstream in(entry.path(), std::ios::binary);
                std::ostringstream bytes;
                bytes << in.rdbuf();
                content = bytes.str();
            }
            entries[entry.path().filename().string()] = content;
        }
        return entries;
    }

    static void writeFile(const fs::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }

    fs::path songCompiler_;
    std::vector<OutputMode> modes_;
};

// --video chooses its container by the name; the other modes take any name.
constexpr char kTargetName[] = "out.mkv";

// How the folder of one case is set up; returns the target.
struct TargetCase {
    const char* label;
    int status;
    fs::path (*prepare)(const fs::path& folder);
    bool fullDisk = false;        // the folder is a small file system, filled up
    const char* shellSetup = "";  // conditions the program runs in
};

fs::path previousFile(const fs::path& folder) {
    std::ofstream(folder / kTargetName, std::ios::binary) << "the previous, good file";
    return folder / kTargetName;
}

const TargetCase kTargetCases[] = {
    {"over a previous file", 0, previousFile},
    {"missing folder", 2, [](const fs::path& folder) { return folder / "missing" / kTargetName; }},
    {"path through a file", 2,
     [](const fs::path& folder) { return previousFile(folder) / kTargetName; }},
    {"existing folder", 2,
     [](const fs::path& folder) {
         fs::create_directory(folder / kTargetName);
         return folder / kTargetName;
     }},
    // A copy of the full-disk device: writing it would succeed or fail without
    // harm to it, but replacing or removing it would not.
    {"device node", 2,
     [](const fs::path& folder) {
         ::mknod((folder / kTargetName).c_str(), S_IFCHR | 0666, makedev(1, 7));
         return folder / kTargetName;
     }},
    {"full disk", 2, previousFile, true},
    // The writes themselves fail part way (the file size limit gives EFBIG).
    {"write fails midway", 2, previousFile, false, "trap '' XFSZ; ulimit -f 1; "},
};

TEST_F(OutputFilesExecutable, EveryOutputChangesItsTargetOnlyByACompleteFile) {
    int caseNumber = 0;
    for (const OutputMode& mode : modes_) {
        for (const TargetCase& c : kTargetCases) {
            SCOPED_TRACE(std::string(mode.name) + ", " + c.label);
            const fs::path folder = folder_ / ("case" + std::to_string(caseNumber++));
            fs::create_directories(folder);
            std::optional<testing::SmallFileSystem> disk;
            if (c.fullDisk) {
                disk.emplace(folder, "64k");
                if (!disk->mounted()) {
                    std::cout << "skipped " << mode.name << ", full disk: cannot mount a tmpfs\n";
                    continue;
                }
            }
            const fs::path target = c.prepare(folder);
            if (c.fullDisk) {
                std::ofstream filler(folder / "filler", std::ios::binary);
                const std::string block(1024, 'f');
                for (int i = 0; i < 128 && filler.write(block.data(), block.size()); ++i) {
                    filler.flush();
                }
            }
            if (std::string(c.label) == "device node" && !fs::is_character_file(target)) {
                std::cout << "skipped " << mode.name << ", device node: mknod failed\n";
                continue;
            }
            const auto before = snapshot(folder);

            EXPECT_EQ(runMode(mode, target, c.shellSetup), c.status) << read("stderr");

            const auto after = snapshot(folder);
            if (c.status == 0) {
                ASSERT_EQ(after.size(), before.size());
                EXPECT_NE(after.at(target.filename().string()), "the previous, good file");
            } else {
                EXPECT_EQ(after, before);
                EXPECT_NE(read("stderr").find("cannot write"), std::string::npos) << read("stderr");
            }
        }
    }
}

// SIGINT in the middle of a long write: the program says no file was written and
// ends by the signal, the temporary file goes, the previous file stays.
TEST_F(OutputFilesExecutable, AnInterruptedWriteLeavesThePreviousFile) {
    const std::vector<std::vector<std::string>> commands = {
        {"--wav"},
        {"--video", "--size", "32x18", "--from", "0", "--to", "60"},
    };
    int caseNumber = 0;
    for (const auto& command : commands) {
        SCOPED_TRACE(command.front());
        const fs::path folder = folder_ / ("case" + std::to_string(caseNumber++));
        fs::create_directories(folder);
        const fs::path target = previousFile(folder);
        const auto before = snapshot(folder);
        const fs::path messages = folder_ / ("messages" + std::to_string(caseNumber));

        std::vector<std::string> args = {"velmora", command.front(), target.string()};
        args.insert(args.end(), command.begin() + 1, command.end());
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, STDOUT_FILENO);
            const int said = ::open(messages.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(said, STDERR_FILENO);
            ::unsetenv("DISPLAY");
            ::unsetenv("WAYLAND_DISPLAY");
            std::vector<char*> argv;
            for (auto& arg : args) argv.push_back(arg.data());
            argv.push_back(nullptr);
            ::execv(executable_.c_str(), argv.data());
            ::_exit(127);
        }
        // A temporary file with more than a header in it shows the writing under way.
        bool writing = false;
        for (int i = 0; i < 6000 && !writing; ++i) {
            for (const auto& [name, content] : snapshot(folder)) {
                writing = writing || (name != target.filename() && content.size() > 1024);
            }
            if (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::kill(child, SIGINT);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(writing);
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), SIGINT);
        EXPECT_EQ(snapshot(folder), before);
        std::ifstream said(messages);
        const std::string text{std::istreambuf_iterator<char>(said), {}};
        EXPECT_NE(text.find("stopped; no file written"), std::string::npos) << text;
    }
}

// A song whose length (a 4.3 s beat, 5865 beats) overflows a WAV file's 32-bit sizes is
// refused before anything is written, with the way out named; --seconds still renders it.
TEST_F(OutputFilesExecutable, WavRefusesASongLongerThanAWavFileHolds) {
    write("long.song",
          "song\n  ticks_per_quarter 1\n  tempo 0 4294967 4/4 8\n"
          "patch 0\n  osc1_level 100\n"
          "channel 0\n  program 0 0\n  note 0 60 100\n  note 5865 60 0\n");
    const fs::path folder = folder_ / "out";
    fs::create_directories(folder);
    const std::string song = " --song '" + path("long.song") + "'";
    const std::string wav = " --wav '" + (folder / "long.wav").string() + "'";

    EXPECT_EQ(run(song + wav), 2);
    EXPECT_NE(read("stderr").find("--seconds"), std::string::npos) << read("stderr");
    EXPECT_TRUE(fs::is_empty(folder));

    EXPECT_EQ(run(song + wav + " --seconds 0.5"), 0) << read("stderr");
    EXPECT_EQ(fs::file_size(folder / "long.wav"), 44u + 22050u * 4u);
}

// The song compiler keeps the same rule: 2, with a message, for a bad command line
// or an input it cannot use.
TEST_F(OutputFilesExecutable, TheSongCompilerRefusesBadCommandLinesWithStatusTwo) {
    const std::string song =
        "'" + (fs::path(std::getenv("VELMORA_SOURCE_DIR")) / "data" / "velmora.song").string() +
        "'";
    const std::string out = " -o '" + path("out.bin") + "'";
    const std::string cases[] = {
        "",                                      // no input
        song + out + " --bogus",                 // unknown option
        "--decompile " + song,                   // nothing to write
        song + out + " --symbol kSong",          // --symbol without --cpp
        "'" + path("missing.song") + "'" + out,  // an input that does not exist
        // --symbol names C++ code: only an identifier that is no keyword.
        song + " --cpp '" + path("out.bin") + "' --symbol 'x;int y'",
        song + " --cpp '" + path("out.bin") + "' --symbol int",
        song + " --cpp '" + path("out.bin") + "' --symbol 2x",
        song + " --cpp '" + path("out.bin") + "' --symbol ''",
    };
    for (const std::string& arguments : cases) {
        EXPECT_EQ(runProgram(songCompiler_, arguments), 2) << arguments;
        EXPECT_FALSE(read("stderr").empty()) << arguments;
        EXPECT_FALSE(fs::exists(path("out.bin"))) << arguments;
    }
}

// A song given alone is compiled and checked: status 0 and a line saying so for
// a good one, 2 and the line of the fault for a bad one; nothing is written.
TEST_F(OutputFilesExecutable, TheSongCompilerChecksASongGivenAlone) {
    const fs::path good = fs::path(std::getenv("VELMORA_SOURCE_DIR")) / "data" / "velmora.song";
    EXPECT_EQ(runProgram(songCompiler_, "'" + good.string() + "'"), 0) << read("stderr");
    EXPECT_NE(read("stdout").find("velmora.song: a valid song"), std::string::npos)
        << read("stdout");
    std::ofstream(path("bad.song")) << "patch 0\nchannel 0\n  note 0 60 128\n";
    EXPECT_EQ(runProgram(songCompiler_, "'" + path("bad.song") + "'"), 2);
    EXPECT_NE(read("stderr").find("bad.song:3: velocity must be 0..127"), std::string::npos)
        << read("stderr");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 3)
        << "only bad.song, stdout and stderr";
}

// A name that leads to a pipe (/dev/stdout of a pipeline) is no file to
// replace: refused, and the message says what it is.
TEST_F(OutputFilesExecutable, AnOutputThatLeadsToAPipeIsRefusedForWhatItIs) {
    const std::string song =
        "'" + (fs::path(std::getenv("VELMORA_SOURCE_DIR")) / "data" / "velmora.song").string() +
        "'";
    const std::string command = "set -o pipefail; '" + songCompiler_.string() + "' " + song +
                                " -o /dev/stdout 2>'" + path("stderr") + "' | cat >/dev/null";
    const int raw = std::system(("bash -c \"" + command + "\"").c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 2);
    EXPECT_NE(read("stderr").find("\"/dev/stdout\": it leads to a pipe, not a file"),
              std::string::npos)
        << read("stderr");
}

// Standard output is an output like any other: when what was printed cannot be
// written, the program says so and fails.
TEST_F(OutputFilesExecutable, StandardOutputThatCannotBeWrittenIsAnError) {
    if (!fs::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full";
    const std::pair<fs::path, const char*> commands[] = {
        {executable_, "--events"},
        {executable_, "--help"},
        {songCompiler_, "--help"},
    };
    for (const auto& [program, arguments] : commands) {
        const std::string command =
            "'" + program.string() + "' " + arguments + " >/dev/full 2>'" + path("stderr") + "'";
        const int raw = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(raw)) << arguments;
        EXPECT_EQ(WEXITSTATUS(raw), 2) << program << " " << arguments;
        EXPECT_NE(read("stderr").find("cannot write standard output"), std::string::npos)
            << read("stderr");
    }
}

}  // namespace
}  // namespace velmora
