// The float to 16-bit conversion of the audio output and the WAV writer.
#include "dsp/pcm16.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace velmora {
namespace {

struct ConversionCase {
    float sample;
    float gain;
    int16_t expected;
};

class Pcm16Conversion : public testing::TestWithParam<ConversionCase> {};

TEST_P(Pcm16Conversion, ScalesRoundsAndClamps) {
    const ConversionCase& c = GetParam();
    EXPECT_EQ(toPcm16(c.sample, c.gain), c.expected) << "sample " << c.sample << " gain " << c.gain;
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Table, Pcm16Conversion,
    testing::Values(
        // Full scale is held at +-32600, not +-32767.
        ConversionCase{1.0f, kPcm16Gain, 32600}, ConversionCase{-1.0f, kPcm16Gain, -32600},
        ConversionCase{0.5f, kPcm16Gain, 16384}, ConversionCase{-0.5f, kPcm16Gain, -16384},
        ConversionCase{2.0f, kPcm16Gain, 32600}, ConversionCase{-2.0f, kPcm16Gain, -32600},
        ConversionCase{0.9949f, kPcm16Gain, 32600},  // 32600.9 rounds past the limit
        ConversionCase{0.99f, kPcm16Gain, 32440}, ConversionCase{0.0f, kPcm16Gain, 0},
        ConversionCase{kInf, kPcm16Gain, 32600}, ConversionCase{-kInf, kPcm16Gain, -32600},
        ConversionCase{1e30f, kPcm16Gain, 32600},
        // A NaN sample, and a NaN product, become silence.
        ConversionCase{kNaN, kPcm16Gain, 0}, ConversionCase{0.0f, kInf, 0},
        // Ties go to the even neighbour (gain 1 makes the sample the value).
        ConversionCase{0.5f, 1.0f, 0}, ConversionCase{1.5f, 1.0f, 2}, ConversionCase{2.5f, 1.0f, 2},
        ConversionCase{-0.5f, 1.0f, 0}, ConversionCase{-1.5f, 1.0f, -2},
        ConversionCase{-2.5f, 1.0f, -2}, ConversionCase{2.4999f, 1.0f, 2},
        ConversionCase{2.5001f, 1.0f, 3},
        // The volume scales the gain.
        ConversionCase{1.0f, 0.5f * kPcm16Gain, 16384}));

TEST(Pcm16Block, ConvertsEverySample) {
    const float in[] = {0.25f, -0.25f, kNaN, 3.0f, -1.0f};
    int16_t out[5] = {1, 1, 1, 1, 1};
    convertToPcm16(in, out, 5, kPcm16Gain);
    const int16_t expected[] = {8192, -8192, 0, 32600, -32600};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(out[i], expected[i]) << "sample " << i;
}

}  // namespace
}  // namespace velmora
