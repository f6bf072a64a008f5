// Filter: responses of the state-variable modes, the ladder's pass-through at zero
// resonance, stability at maximum resonance, the stereo stride and modes 8+.
#include "synth/filter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "signal_measure.h"
#include "synth/dsp.h"

namespace velmora {
namespace {

class FilterTest : public ::testing::Test {
protected:
    void SetUp() override { dsp::setSampleRate(44100); }

    static Filter make(float mode, float cutoff, float resonance) {
        Filter f;
        f.reset();
        f.setup(mode, cutoff, resonance);
        return f;
    }

    // Steady-state gain for a sine of the given frequency (RMS out / RMS in over
    // the second half of half a second).
    static double gain(float mode, float cutoff, float resonance, double hz) {
        Filter f = make(mode, cutoff, resonance);
        std::vector<float> x = test::sine(hz, 22050, 0.25f);
        const std::vector<float> in = x;
        f.process(x.data(), x.data(), static_cast<uint32_t>(x.size()));
        const size_t half = x.size() / 2;
        return test::rms(x.data() + half, half) / test::rms(in.data() + half, half);
    }

    // Output after a long constant input.
    static float settle(float mode, float cutoff, float resonance, float value) {
        Filter f = make(mode, cutoff, resonance);
        std::vector<float> x(44100, value);
        f.process(x.data(), x.data(), static_cast<uint32_t>(x.size()));
        return x.back();
    }
};

// Cutoff byte 64 gives F = 2^-5; run twice per sample, the corner sits near 439 Hz.
constexpr double kCornerHz = 439.0;

TEST_F(FilterTest, StateVariableModesShapeTheSpectrumAroundTheCutoff) {
    // Low-pass passes DC, high-pass blocks it.
    EXPECT_NEAR(settle(1.0f, 64.0f, 0.0f, 0.5f), 0.5f, 1e-3f);
    EXPECT_NEAR(settle(3.0f, 64.0f, 0.0f, 0.5f), 0.0f, 1e-3f);
    EXPECT_NEAR(settle(2.0f, 64.0f, 0.0f, 0.5f), 0.0f, 1e-3f);

    // Low-pass: flat well below the corner, 12 dB per octave above it.
    EXPECT_NEAR(gain(1.0f, 64.0f, 0.0f, 50.0), 1.0, 0.02);
    EXPECT_LT(gain(1.0f, 64.0f, 0.0f, 10 * kCornerHz), 0.02);
    // High-pass: the mirror image.
    EXPECT_LT(gain(3.0f, 64.0f, 0.0f, kCornerHz / 10), 0.02);
    EXPECT_NEAR(gain(3.0f, 64.0f, 0.0f, 8000.0), 1.0, 0.05);
    // Notch: a deep dip at the corner, unity far from it.
    EXPECT_LT(gain(4.0f, 64.0f, 64.0f, kCornerHz), 0.05);
    EXPECT_NEAR(gain(4.0f, 64.0f, 64.0f, kCornerHz / 10), 1.0, 0.03);
    // Low + band + high with no resonance gives about the input back (band is
    // read after its last update, so it is not exact).
    EXPECT_NEAR(gain(5.0f, 64.0f, 0.0f, 1000.0), 1.0, 0.05);
}

TEST_F(FilterTest, BandPassPeaksNearItsCutoff) {
    for (float cutoff : {64.0f, 96.0f}) {
        const double corner = kCornerHz * std::exp2(10.0 * (cutoff - 64.0f) / 128.0);
        double best = 0.0, bestHz = 0.0;
        for (double ratio = 0.25; ratio <= 4.0; ratio *= std::pow(2.0, 0.25)) {
            const double g = gain(2.0f, cutoff, 96.0f, corner * ratio);
            if (g > best) {
                best = g;
                bestHz = corner * ratio;
            }
        }
        EXPECT_NEAR(bestHz / corner, 1.0, 0.2) << "cutoff " << cutoff;
    }
}

TEST_F(FilterTest, ResonanceRaisesThePeak) {
    for (float mode : {1.0f, 6.0f}) {
        const double flat = gain(mode, 64.0f, 0.0f, kCornerHz);
        const double resonant = gain(mode, 64.0f, 110.0f, kCornerHz);
        EXPECT_GT(resonant, 2.0 * flat) << "mode " << mode;
    }
}

TEST_F(FilterTest, LadderAtZeroResonancePassesASmallConstant) {
    // Small enough for the cubic term to stay negligible.
    EXPECT_NEAR(settle(6.0f, 80.0f, 0.0f, 0.01f), 0.01f, 1e-4f);
    EXPECT_NEAR(settle(7.0f, 80.0f, 0.0f, 0.01f), 0.0f, 1e-4f);
    // Low-pass above the corner.
    EXPECT_LT(gain(6.0f, 64.0f, 0.0f, 10 * kCornerHz), 0.01);
}

TEST_F(FilterTest, MaximumResonanceDrivenHardStaysFiniteAndBounded) {
    struct Case {
        float mode;
        float resonance;
        float amplitude;
        bool sweep;
        float bound;
    };
    // The ladder's saturated stage stays within b - b^3/6 on +-sqrt(6), i.e. below
    // 0.95; its high-pass adds the input to that. The state-variable modes at full
    // resonance keep the damping of resonance 127 and ring, but stay bounded.
    const Case cases[] = {
        {6.0f, 128.0f, 10.0f, false, 1.0f},  {6.0f, 128.0f, 10.0f, true, 1.0f},
        {7.0f, 128.0f, 10.0f, false, 11.0f}, {7.0f, 128.0f, 10.0f, true, 11.0f},
        {1.0f, 128.0f, 1.0f, true, 100.0f},  {2.0f, 128.0f, 1.0f, true, 100.0f},
        {3.0f, 128.0f, 1.0f, true, 100.0f},  {5.0f, 128.0f, 1.0f, true, 100.0f},
        {1.0f, 127.0f, 1.0f, true, 100.0f},  {4.0f, 127.0f, 1.0f, true, 100.0f},
    };
    for (const Case& c : cases) {
        Filter f = make(c.mode, 100.0f, c.resonance);
        uint32_t seed = 12345;
        float peak = 0.0f;
        bool finite = true;
        std::vector<float> block(128);
        // Ten seconds of loud square-ish noise, the cutoff jumping up a ramp every block.
        for (int b = 0; b < 10 * 344; ++b) {
            if (c.sweep) f.setup(c.mode, static_cast<float>((b * 3) % 129), c.resonance);
            for (float& x : block) {
                seed = seed * 1664525u + 1013904223u;
                x = (seed & 0x80000000u ? 1.0f : -1.0f) * c.amplitude;
            }
            f.process(block.data(), block.data(), 128);
            for (float y : block) {
                finite = finite && std::isfinite(y);
                peak = std::max(peak, std::fabs(y));
            }
        }
        EXPECT_TRUE(finite) << "mode " << c.mode << " sweep " << c.sweep;
        EXPECT_LT(peak, c.bound) << "mode " << c.mode << " resonance " << c.resonance << " sweep "
                                 << c.sweep;
    }
}

TEST_F(FilterTest, StrideTwoFiltersOneSideOfInterleavedStereo) {
    for (float mode : {1.0f, 2.0f, 6.0f, 7.0f}) {
        const std::vector<float> left = test::sine(300.0, 256, 0.7f);
        std::vector<float> stereo(512);
        for (size_t i = 0; i < 256; ++i) {
            stereo[2 * i] = left[i];
            stereo[2 * i + 1] = -3.0f;
        }
        Filter mono = make(mode, 70.0f, 50.0f);
        Filter side = make(mode, 70.0f, 50.0f);
        side.stride = 2;
        std::vector<float> expected = left;
        mono.process(expected.data(), expected.data(), 256);
        side.process(stereo.data(), stereo.data(), 256);
        for (size_t i = 0; i < 256; ++i) {
            ASSERT_EQ(stereo[2 * i], expected[i]) << "mode " << mode;
            ASSERT_EQ(stereo[2 * i + 1], -3.0f) << "mode " << mode;
        }
    }
}

TEST_F(FilterTest, ModeOffCopiesIntoASeparateOutput) {
    Filter f = make(0.0f, 64.0f, 0.0f);
    const std::vector<float> in = test::sine(300.0, 64);
    std::vector<float> out(64, 9.0f);
    f.process(in.data(), out.data(), 64);
    EXPECT_EQ(out, in);
}

TEST_F(FilterTest, ModesEightAndAboveActAsTheirLowThreeBits) {
    for (float mode : {8.0f, 9.0f, 10.0f, 11.0f, 12.0f, 13.0f, 14.0f, 15.0f, 128.0f}) {
        const float low = static_cast<float>(static_cast<int>(mode) & 7);
        Filter high = make(mode, 90.0f, 100.0f);
        Filter plain = make(low, 90.0f, 100.0f);
        std::vector<float> a = test::sine(500.0, 2048, 0.8f);
        std::vector<float> b = a;
        high.process(a.data(), a.data(), 2048);
        plain.process(b.data(), b.data(), 2048);
        EXPECT_EQ(a, b) << "mode " << mode;
    }
}

TEST_F(FilterTest, ResetClearsStateButKeepsCoefficients) {
    Filter f = make(6.0f, 90.0f, 100.0f);
    std::vector<float> first = test::sine(500.0, 256);
    const std::vector<float> input = first;
    f.process(first.data(), first.data(), 256);
    f.stride = 2;
    f.reset();
    EXPECT_EQ(f.stride, 1);
    std::vector<float> second = input;
    f.process(second.data(), second.data(), 256);
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace velmora
