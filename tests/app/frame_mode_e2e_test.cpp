// The real executable's --frame with no display: the file it writes, and the exit
// status of bad arguments.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "executable_fixture.h"
#include "png_read.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// The empty subclass gives these tests a suite name of their own, while ExecutableTest::SetUp
// supplies the executable path and a fresh scratch folder for each test.
class FrameModeExecutable : public testing::ExecutableTest {};

TEST_F(FrameModeExecutable, WritesAPictureOfTheRequestedSize) {
    // The output path is wrapped in single quotes because run hands its arguments to the shell as
    // they are, and a scratch folder path containing spaces would otherwise split into several
    // words.
    ASSERT_EQ(run("--frame 3.5 --size 320x180 --out '" + path("x.png") + "'"), 0);
    const auto picture = testing::readPng(path("x.png"));
    ASSERT_TRUE(picture.ok);
    EXPECT_EQ(picture.width, 320);
    EXPECT_EQ(picture.height, 180);
}

TEST_F(FrameModeExecutable, BadArgumentsEndWithStatus2AndNoFile) {
    const std::string out = " --out '" + path("bad.png") + "'";
    // Each case breaks one rule: a negative, non-numeric or nan time, a zero width or height, a
    // size with no x, no --out at all, an --out inside a folder that does not exist, and an --out
    // that is the folder itself.
    const std::string cases[] = {
        "--frame -1 --size 32x18" + out,
        "--frame soon --size 32x18" + out,
        "--frame nan --size 32x18" + out,
        "--frame 1 --size 0x18" + out,
        "--frame 1 --size 32x0" + out,
        "--frame 1 --size 32" + out,
        "--frame 1 --size 32x18",
        "--frame 1 --size 32x18 --out '" + path("missing/bad.png") + "'",
        "--frame 1 --size 32x18 --out '" + folder_.string() + "'",
    };
    for (const std::string& arguments : cases) {
        SCOPED_TRACE(arguments);
        EXPECT_EQ(run(arguments), 2);
        EXPECT_FALSE(fs::exists(path("bad.png")));
        // A status of 2 alone does not pass, because a message must also reach stderr; the shell's
        // redirection creates that file before the program starts, so file_size always has a file
        // to measure.
        EXPECT_GT(fs::file_size(folder_ / "stderr"), 0u);
    }
}

}  // namespace
}  // namespace velmora
