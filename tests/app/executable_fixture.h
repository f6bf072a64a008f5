// A test fixture that runs the real executable with no X11 or Wayland display, in
// a scratch folder of its own, and reads back what it wrote.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace velmora::testing {

class ExecutableTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* binary = std::getenv("VELMORA_BINARY_DIR");
        ASSERT_NE(binary, nullptr);
        executable_ = std::filesystem::path(binary) / "src" / "app" / "velmora";
        ASSERT_TRUE(std::filesystem::exists(executable_)) << executable_;
        // The test name and the process id keep concurrent runs apart.
        folder_ =
            std::filesystem::path(::testing::TempDir()) /
            ("e2e_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
             "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // Runs the executable with the arguments (quoted as needed by the caller),
    // stdout and stderr into the folder; returns its exit status, -1 if killed.
    int run(const std::string& arguments, int timeoutSeconds = 120) {
        return runProgram(executable_, arguments, timeoutSeconds);
    }
    // The same for any program; shellSetup runs first in the same shell and reaches
    // the program (a limit, an ignored signal), e.g. "ulimit -f 1; ".
    int runProgram(const std::filesystem::path& program, const std::string& arguments,
                   int timeoutSeconds = 120, const std::string& shellSetup = "") {
        const std::string command = shellSetup + "env -u DISPLAY -u WAYLAND_DISPLAY timeout -k 5 " +
                                    std::to_string(timeoutSeconds) + " '" + program.string() +
                                    "' " + arguments + " >'" + path("stdout") + "' 2>'" +
                                    path("stderr") + "'";
        const int raw = std::system(command.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }

    std::string path(const char* file) const { return (folder_ / file).string(); }
    std::string read(const char* file) const {
        std::ifstream in(path(file), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::vector<std::string> lines(const char* file) const {
        std::vector<std::string> out;
        std::istringstream in(read(file));
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    void write(const char* file, const std::string& bytes) const {
        std::ofstream(path(file), std::ios::binary) << bytes;
    }

    std::filesystem::path executable_;
    std::filesystem::path folder_;
};

}  // namespace velmora::testing
