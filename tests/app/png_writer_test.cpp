// PNG output: row order, channels, and failures that leave no file.
#include "app/png_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "png_read.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

TEST(PngWriter, WritesTheTopRowFirstWithoutAlpha) {
    const std::string path = ::testing::TempDir() + "png_writer_rows.png";
    // Three columns, two rows, bottom row first as GL reads them; alpha varies and
    // must not reach the file.
    const std::vector<uint8_t> rgba = {
        1,  2,  3,  0,   4,  5,  6,  50,  7,  8,  9,  100,  // bottom
        10, 11, 12, 255, 13, 14, 15, 255, 16, 17, 18, 7,    // top
    };
    std::string error;
    ASSERT_TRUE(writePng(path, 3, 2, rgba, &error)) << error;

    const auto picture = testing::readPng(path);
    ASSERT_TRUE(picture.ok);
    EXPECT_EQ(picture.width, 3);
    EXPECT_EQ(picture.height, 2);
    EXPECT_EQ(picture.channels, 3);
    EXPECT_EQ(picture.at(0, 0)[0], 10);
    EXPECT_EQ(picture.at(2, 0)[2], 18);
    EXPECT_EQ(picture.at(0, 1)[0], 1);
    EXPECT_EQ(picture.at(2, 1)[1], 8);
    fs::remove(path);
}

TEST(PngWriter, FailuresSayWhyAndLeaveNoFile) {
    const std::string folder = ::testing::TempDir() + "png_writer_missing_folder";
    struct Case {
        const char* label;
        std::string path;
        int width, height;
        size_t bytes;
    };
    const Case cases[] = {
        {"missing folder", folder + "/x.png", 2, 2, 16},
        {"pixels short of the size", ::testing::TempDir() + "png_writer_short.png", 2, 2, 12},
        {"empty size", ::testing::TempDir() + "png_writer_empty.png", 0, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::string error;
        EXPECT_FALSE(writePng(c.path, c.width, c.height, std::vector<uint8_t>(c.bytes), &error));
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(fs::exists(c.path));
    }
}

}  // namespace
}  // namespace velmora
