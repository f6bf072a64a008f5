// The WAV header and sample bytes every system writes alike.
#include "formats/wav_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace velmora {
namespace {

// Reads four bytes low first, as WAV stores its fields; the top byte is widened first, since an
// int shifted left by 24 overflows for bytes of 0x80 and above.
uint32_t read32(const uint8_t* at) {
    return at[0] | (at[1] << 8) | (at[2] << 16) | (uint32_t{at[3]} << 24);
}
uint16_t read16(const uint8_t* at) {
    return static_cast<uint16_t>(at[0] | (at[1] << 8));
}

TEST(WavFile, HeaderOfCdQualityStereo) {
    // 1.5 s at 44100 Hz: 66150 frames of 4 bytes.
    const auto header = wavHeader(44100, 2, 66150);
    // Data size 66150 * 4 = 264600 is 0x00040998 and the RIFF size adds 36, giving 0x000409BC;
    // 44100 is 0xAC44, byte rate 176400 is 0x0002B110.
    const std::vector<uint8_t> expected = {
        'R',  'I',  'F',  'F',  0xBC, 0x09, 0x04, 0x00, 'W', 'A', 'V', 'E',  //
        'f',  'm',  't',  ' ',  16,   0,    0,    0,    1,   0,   2,   0,    //
        0x44, 0xAC, 0x00, 0x00, 0x10, 0xB1, 0x02, 0x00, 4,   0,   16,  0,    //
        'd',  'a',  't',  'a',  0x98, 0x09, 0x04, 0x00};
    EXPECT_EQ(std::vector<uint8_t>(header.begin(), header.end()), expected);
}

TEST(WavFile, SizesFollowFramesAndChannels) {
    struct Case {
        uint32_t rate;
        uint16_t channels;
        uint32_t frames;
    };
    for (const Case c : {Case{44100, 2, 0}, Case{48000, 1, 7}, Case{22050, 2, 1'000'000},
                         Case{44100, 2, (0xFFFFFFFFu - 44) / 4}}) {
        const auto h = wavHeader(c.rate, c.channels, c.frames);
        const uint32_t data = c.frames * c.channels * 2;
        EXPECT_EQ(read32(&h[4]), data + 36) << c.frames;
        EXPECT_EQ(read16(&h[22]), c.channels);
        EXPECT_EQ(read32(&h[24]), c.rate);
        EXPECT_EQ(read32(&h[28]), c.rate * c.channels * 2u);
        EXPECT_EQ(read16(&h[32]), c.channels * 2);
        EXPECT_EQ(read32(&h[40]), data);
    }
}

TEST(WavFile, SamplesAreWrittenLittleEndian) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    const int16_t samples[] = {1, -1, 0x1234, -32768, 32767};
    ASSERT_TRUE(writePcm16LittleEndian(file, samples, 5));
    // Writing leaves the position at the end, so without the rewind the read finds nothing.
    std::rewind(file);
    uint8_t bytes[10] = {};
    ASSERT_EQ(std::fread(bytes, 1, sizeof bytes, file), sizeof bytes);
    std::fclose(file);
    // Each sample is low byte first: -32768 gives 0x00 0x80 and 0x1234 gives 0x34 0x12.
    const uint8_t expected[] = {0x01, 0x00, 0xFF, 0xFF, 0x34, 0x12, 0x00, 0x80, 0xFF, 0x7F};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(bytes[i], expected[i]) << i;
}

}  // namespace
}  // namespace velmora
