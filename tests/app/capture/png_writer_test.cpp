// PNG output: row order, channels, and failures that leave no file.
#include "app/capture/png_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "png_read.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Rows arrive bottom first and the file must hold them top first, with three channels.
TEST(PngWriter, WritesTheTopRowFirstWithoutAlpha) {
    const std::string path = ::testing::TempDir() + "png_writer_rows.png";
    // Three columns, two rows, bottom row first as GL reads them; alpha varies and
    // must not reach the file.
    const std::vector<uint8_t> rgba = {
        1,  2,  3,  0,   4,  5,  6,  50,  7,  8,  9,  100,  // bottom
        10, 11, 12, 255, 13, 14, 15, 255, 16, 17, 18, 7,    // top
    };
    std::string error;
    auto out = OutputFile::open(path, &error);
    ASSERT_TRUE(out) << error;
    ASSERT_TRUE(writePng(*out, 3, 2, rgba, &error)) << error;

    // In the picture read back, row 0 is the top, so at(0, 0) is the input's second row; its first
    // byte, 10, is the fourth value of that row's line above.
    const auto picture = testing::readPng(path);
    ASSERT_TRUE(picture.ok);
    EXPECT_EQ(picture.width, 3);
    EXPECT_EQ(picture.height, 2);
    EXPECT_EQ(picture.channels, 3);
    EXPECT_EQ(picture.at(0, 0)[0], 10);
    EXPECT_EQ(picture.at(2, 0)[2], 18);
    // Row 1 of the file is the input's first (bottom) row: its first pixel starts with 1, and its
    // third pixel's green is 8.
    EXPECT_EQ(picture.at(0, 1)[0], 1);
    EXPECT_EQ(picture.at(2, 1)[1], 8);
    fs::remove(path);
}

TEST(PngWriter, PicturesThatDoNotCompressComeBackWhole) {
    // Noise grows under compression, so the encoded size is near the writer's upper
    // bound; a flat picture shrinks to almost nothing. Both must read back exactly.
    struct Case {
        const char* label;
        bool noise;
    };
    for (const Case& c : {Case{"noise", true}, Case{"flat", false}}) {
        SCOPED_TRACE(c.label);
        const int width = 97;
        const int height = 61;
        // The flat case keeps every byte at 200; 97 × 61 pixels × 4 bytes is 23668 bytes.
        std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4, 200);
        uint32_t state = 12345;
        if (c.noise) {
            for (uint8_t& byte : rgba) {
                // A linear congruential step; only its top byte is kept, because the low bits of
                // such a generator repeat quickly.
                state = state * 1664525u + 1013904223u;
                byte = static_cast<uint8_t>(state >> 24);
            }
        }
        const std::string path = ::testing::TempDir() + "png_writer_noise.png";
        std::string error;
        auto out = OutputFile::open(path, &error);
        ASSERT_TRUE(out) << error;
        ASSERT_TRUE(writePng(*out, width, height, rgba, &error)) << error;

        const auto picture = testing::readPng(path);
        ASSERT_TRUE(picture.ok);
        ASSERT_EQ(picture.width, width);
        ASSERT_EQ(picture.height, height);
        int wrong = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Row y of the file comes from input row height - 1 - y, so row 0 is checked
                // against input row 60; alpha is skipped.
                const uint8_t* sent = &rgba[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
                if (!std::equal(sent, sent + 3, picture.at(x, y))) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0);
        fs::remove(path);
    }
}

TEST(PngWriter, PixelsThatDoNotMatchTheSizeLeaveThePreviousFile) {
    const fs::path folder = fs::path(::testing::TempDir()) / "png_writer_mismatch";
    // Clearing the folder first lets the count of entries below be exactly one.
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string path = (folder / "out.png").string();
    struct Case {
        const char* label;
        int width, height;
        size_t bytes;
    };
    // A 2 × 2 picture needs 16 bytes and gets 12; a zero width with zero bytes must be refused
    // too.
    const Case cases[] = {{"pixels short of the size", 2, 2, 12}, {"empty size", 0, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The previous file is rewritten before each case, so each case checks its own failure.
        std::ofstream(path, std::ios::binary) << "previous";
        std::string error;
        auto out = OutputFile::open(path, &error);
        ASSERT_TRUE(out) << error;
        // The pixels are all zeros; only their count matters here.
        EXPECT_FALSE(writePng(*out, c.width, c.height, std::vector<uint8_t>(c.bytes), &error));
        EXPECT_NE(error.find("does not match"), std::string::npos) << error;
        // Only the previous file: no temporary one beside it.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
        std::ifstream in(path, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "previous");
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace velmora
