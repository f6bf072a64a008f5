// Shaper: saturation, clipping, the crusher, sample-and-hold, filter types, and
// the stereo form.
#include "synth/shaper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "signal_measure.h"
#include "synth/dsp.h"

namespace velmora {
namespace {

class ShaperTest : public ::testing::Test {
protected:
    // Each test runs at 44100 Hz, the rate that test::sine in signal_measure.h also assumes, so
    // the filter-type test feeds its shaper and its filter the same tone.
    void SetUp() override { dsp::setSampleRate(44100); }

    // Returns a shaper reset, then set up with byte-range values for type, drive, amount and
    // extra, so every test starts from cleared state.
    static Shaper make(float type, float drive, float amount, float extra) {
        Shaper s;
        s.reset();
        s.setup(type, drive, amount, extra);
        return s;
    }

    // Gives n evenly spaced values from `from` to `to`, both ends included. n must be at least 2,
    // or the division by n - 1 fails. For example, ramp(-3, 3, 601) steps by 0.01.
    static std::vector<float> ramp(float from, float to, size_t n) {
        std::vector<float> x(n);
        for (size_t i = 0; i < n; ++i) x[i] = from + (to - from) * i / (n - 1);
        return x;
    }
};

// Checks two things over [-20, 20] in steps of 0.01: the approximation stays within 2e-4 of
// std::atan, and it is exactly odd, because ASSERT_EQ compares the floats exactly.
TEST_F(ShaperTest, ArctangentApproximationIsOddAndCloseToTheArctangent) {
    for (float z = -20.0f; z <= 20.0f; z += 0.01f) {
        ASSERT_NEAR(atanApprox(z), std::atan(z), 2e-4f) << z;
        ASSERT_EQ(atanApprox(-z), -atanApprox(z)) << z;
    }
}

// Type 1 with drive 32, amount 128 and extra 64. The last expectation, (pi/2) / atan(1), works out
// to 2: a huge input saturates to twice what input 1 gives.
TEST_F(ShaperTest, SaturationMapsOneToAboutOneAndLimitsLargeInputs) {
    Shaper s = make(1.0f, 32.0f, 128.0f, 64.0f);
    std::vector<float> x = {1.0f, -1.0f, 0.0f, 1000.0f};
    s.processMono(x.data(), static_cast<uint32_t>(x.size()));
    EXPECT_NEAR(x[0], 1.0f, 1e-3f);
    EXPECT_NEAR(x[1], -1.0f, 1e-3f);
    EXPECT_EQ(x[2], 0.0f);
    EXPECT_NEAR(x[3], (dsp::kPi / 2.0f) / std::atan(1.0f), 1e-2f);
}

// The block form runs four samples side by side: every sample, wherever it
// falls in the block (the last ones of an odd length too), must come out as the
// one-sample approximation scaled by the level, bit for bit, across the branch
// point at 1, the signs of zero, infinities and NaN.
TEST_F(ShaperTest, SaturationOfABlockIsTheApproximationSampleBySample) {
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<float> inputs = {0.0f,  -0.0f,     0.5f,  -0.5f,         0.999999f, 1.0f,
                                       -1.0f, 1.000001f, 7.0f,  -1e-30f,       inf,       -inf,
                                       3e38f, -0.25f,    1e-8f, std::nanf(""), -2.5f};
    for (const float drive : {0.0f, 32.0f, 100.0f}) {
        for (const float extra : {64.0f, 0.0f, 127.0f}) {
            Shaper s = make(1, drive, 100.0f, extra);
            // Lengths 1 to 17 leave every remainder modulo four, so each input lands in both the
            // four-wide part and the tail.
            for (size_t length = 1; length <= inputs.size(); ++length) {
                std::vector<float> block(inputs.begin(), inputs.begin() + length);
                s.processMono(block.data(), static_cast<uint32_t>(length));
                for (size_t i = 0; i < length; ++i) {
                    // The expected value is built from the shaper's own drive, bias and level
                    // fields, so only the agreement between the block path and the one-sample path
                    // is tested.
                    const float expected = atanApprox(s.drive * inputs[i] + s.bias) * s.level;
                    // Comparing bit patterns makes NaN comparable, and tells -0 from +0; a float
                    // ASSERT_EQ would fail on NaN.
                    ASSERT_EQ(std::bit_cast<uint32_t>(block[i]), std::bit_cast<uint32_t>(expected))
                        << "drive " << drive << ", extra " << extra << ", length " << length
                        << ", sample " << i << " (" << inputs[i] << ")";
                }
            }
        }
    }
}

TEST_F(ShaperTest, ClipWithUnityDriveAndNoBiasIsAPureClip) {
    Shaper s = make(2.0f, 32.0f, 128.0f, 64.0f);
    // Inputs from -3 to 3 in steps of 0.01, so both ends of the ramp are clipped.
    std::vector<float> x = ramp(-3.0f, 3.0f, 601);
    const std::vector<float> in = x;
    s.processMono(x.data(), static_cast<uint32_t>(x.size()));
    for (size_t i = 0; i < x.size(); ++i) ASSERT_EQ(x[i], std::clamp(in[i], -1.0f, 1.0f));
}

TEST_F(ShaperTest, ClipBiasAndLevelShiftAndScale) {
    // Extra 96 adds half the drive before the clip; amount 64 halves the result.
    Shaper s = make(2.0f, 32.0f, 64.0f, 96.0f);
    std::vector<float> x = {0.0f, 0.25f, 2.0f, -3.0f};
    s.processMono(x.data(), 4);
    // Traced: 0 + 0.5 = 0.5, halved gives 0.25. Next, 0.25 + 0.5 = 0.75 gives 0.375. Then 2.5
    // clips to 1, giving 0.5. Finally -2.5 clips to -1, giving -0.5.
    EXPECT_FLOAT_EQ(x[0], 0.25f);
    EXPECT_FLOAT_EQ(x[1], 0.375f);
    EXPECT_FLOAT_EQ(x[2], 0.5f);
    EXPECT_FLOAT_EQ(x[3], -0.5f);
}

TEST_F(ShaperTest, CrusherQuantisesToSixteenBitStepsAndFlipsHighBits) {
    // Extra e flips bits 9 and up by the mask e * 512.
    for (float extra : {0.0f, 1.0f, 3.0f, 40.0f}) {
        Shaper plain = make(3.0f, 32.0f, 0.0f, 0.0f);
        Shaper masked = make(3.0f, 32.0f, 0.0f, extra);
        std::vector<float> a = ramp(-0.9f, 0.9f, 1001);
        const std::vector<float> in = a;
        std::vector<float> b = a;
        plain.processMono(a.data(), 1001);
        masked.processMono(b.data(), 1001);
        for (size_t i = 0; i < a.size(); ++i) {
            // Amount 0 leaves the plain output on whole 1/32768 steps, within half a step of the
            // input.
            const float steps = a[i] * 32768.0f;
            ASSERT_EQ(steps, std::round(steps));
            ASSERT_LE(std::fabs(a[i] - in[i]), 0.5f / 32768.0f);
            // XOR of the plain and masked step counts keeps only the flipped bits. For example,
            // extra 3 must give 1536, which is bits 9 and 10.
            const int32_t flipped =
                static_cast<int32_t>(steps) ^ static_cast<int32_t>(b[i] * 32768.0f);
            ASSERT_EQ(flipped, static_cast<int32_t>(extra) * 512) << "extra " << extra;
        }
    }
}

TEST_F(ShaperTest, CrusherAmountCoarsensTheSteps) {
    Shaper s = make(3.0f, 32.0f, 1.0f, 0.0f);  // step 257
    std::vector<float> x = ramp(-0.5f, 0.5f, 1001);
    s.processMono(x.data(), 1001);
    for (float y : x) {
        // Every output, scaled to 16-bit steps, must be a multiple of 257.
        const int32_t v = static_cast<int32_t>(y * 32768.0f);
        ASSERT_EQ(v % 257, 0) << y;
    }
}

TEST_F(ShaperTest, SampleAndHoldLengthsFollowTheAmount) {
    struct Case {
        float amount;
        double meanHold;  // samples per held value; 0 = never changes
    };
    for (const Case c : {Case{0.0f, 1024.0}, Case{127.0f, 1.0557}, Case{128.0f, 0.0}}) {
        Shaper s = make(4.0f, 32.0f, c.amount, 0.0f);
        std::vector<float> x(65536);
        // Inputs i + 1 are all distinct and nonzero, so each change in the output marks one newly
        // held value. The count starts from 0, so the first capture counts.
        for (size_t i = 0; i < x.size(); ++i) x[i] = static_cast<float>(i + 1);
        s.processMono(x.data(), static_cast<uint32_t>(x.size()));
        int changes = 0;
        float held = 0.0f;
        for (float y : x) {
            if (y != held) ++changes;
            held = y;
        }
        // At amount 128 nothing is ever captured: the output stays 0 throughout.
        if (c.meanHold == 0.0) {
            EXPECT_EQ(changes, 0);
            EXPECT_EQ(x.back(), 0.0f);
        } else {
            // Mean hold length is the sample count divided by the changes, within 1%. Amount 0
            // holds about 1024 samples; amount 127 about 1.0557.
            EXPECT_NEAR(x.size() / static_cast<double>(changes), c.meanHold, c.meanHold * 0.01)
                << "amount " << c.amount;
        }
    }
}

TEST_F(ShaperTest, FilterTypesRunTheFilterModeTypeMinusFour) {
    // Types 12..15 select filter modes 8..11, which act as modes 0..3.
    struct Case {
        float type, mode;
    };
    for (const Case c : {Case{5.0f, 1.0f}, Case{7.0f, 3.0f}, Case{10.0f, 6.0f}, Case{11.0f, 7.0f},
                         Case{12.0f, 0.0f}, Case{13.0f, 1.0f}, Case{15.0f, 3.0f}}) {
        // The shaper's amount and extra, 80 and 90, are the two values given to the filter after
        // its mode, so both run identical settings and must match exactly.
        Shaper s = make(c.type, 32.0f, 80.0f, 90.0f);
        Filter f;
        f.reset();
        f.setup(c.mode, 80.0f, 90.0f);
        std::vector<float> a = test::sine(700.0, 1024, 0.6f);
        std::vector<float> b = a;
        s.processMono(a.data(), 1024);
        f.process(b.data(), b.data(), 1024);
        EXPECT_EQ(a, b) << "type " << c.type;
    }
}

TEST_F(ShaperTest, StereoFormMatchesMonoPerSide) {
    for (float type : {0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 10.0f, 13.0f}) {
        const std::vector<float> left = test::sine(440.0, 512, 1.3f);
        const std::vector<float> right = test::sine(170.0, 512, 0.8f);
        std::vector<float> stereo(1024);
        for (size_t i = 0; i < 512; ++i) {
            stereo[2 * i] = left[i];
            stereo[2 * i + 1] = right[i];
        }
        // Each type runs interleaved, with 512 frames of two sines of different frequency and
        // level.
        Shaper st = make(type, 40.0f, 100.0f, 70.0f);
        st.processStereo(stereo.data(), 512);
        // Stateless types treat every sample alike; hold and filters run per side
        // (the shared hold phase wraps at the same frames as two separate ones).
        std::vector<float> l = left, r = right;
        Shaper a = make(type, 40.0f, 100.0f, 70.0f), b = make(type, 40.0f, 100.0f, 70.0f);
        a.processMono(l.data(), 512);
        (type <= 3.0f ? a : b).processMono(r.data(), 512);
        for (size_t i = 0; i < 512; ++i) {
            ASSERT_EQ(stereo[2 * i], l[i]) << "type " << type << " frame " << i;
            ASSERT_EQ(stereo[2 * i + 1], r[i]) << "type " << type << " frame " << i;
        }
    }
}

}  // namespace
}  // namespace velmora
