// Oscillator: pitch, waveform shapes, band-limiting, noise colour, phase
// modulation, aux inputs, the multiply flag, the high-note limit and the
// smallest steps.
#include "synth/oscillator.h"

#include <gtest/gtest.h>

#include <bit>
#include <utility>

#include <algorithm>
#include <cmath>
#include <vector>

#include "signal_measure.h"
#include "synth/dsp.h"

namespace velmora {
namespace {

struct OscSettings {
    float mode = 3.0f;
    float flags = 0.0f;
    float coarse = 64.0f;
    float fine = 64.0f;
    float width = 64.0f;
    float level = 128.0f;
    float note = 60.0f;
};

class OscillatorTest : public ::testing::Test {
protected:
    void SetUp() override { dsp::setSampleRate(44100); }

    static Oscillator make(const OscSettings& s) {
        Oscillator o;
        o.reset(0xDEADBEEFu);
        o.note = s.note;
        o.setup(s.mode, s.flags, s.coarse, s.fine, s.width, s.level);
        return o;
    }

    // Renders n samples over a zeroed buffer in blocks of 128, as a voice would.
    static std::vector<float> render(Oscillator& o, size_t n) {
        std::vector<float> b(n, 0.0f);
        for (size_t i = 0; i < n; i += 128) {
            o.render(b.data() + i, static_cast<uint32_t>(std::min<size_t>(128, n - i)), nullptr,
                     nullptr);
        }
        return b;
    }
};

TEST_F(OscillatorTest, NotesSoundAtTheirPitch) {
    struct Case {
        float note, coarse, fine, hz;
    };
    const Case cases[] = {
        {72.0f, 64.0f, 64.0f, 261.63},
        {60.0f, 64.0f, 64.0f, 130.81},
        {60.0f, 76.0f, 64.0f, 261.63},   // coarse tune +12 semitones
        {69.0f, 64.0f, 128.0f, 226.45},  // fine tune 128: +half a semitone over 220 Hz
    };
    // The pitch holds at other sample rates too.
    for (uint32_t rate : {44100u, 48000u}) {
        dsp::setSampleRate(rate);
        for (const Case& c : cases) {
            for (float mode : {1.0f, 3.0f}) {
                Oscillator o =
                    make({.mode = mode, .coarse = c.coarse, .fine = c.fine, .note = c.note});
                const std::vector<float> x = render(o, rate);
                EXPECT_NEAR(test::zeroCrossingFrequency(x, rate), c.hz, 0.02)
                    << "note " << c.note << " mode " << mode << " rate " << rate;
            }
        }
    }
}

TEST_F(OscillatorTest, SineAtAQuarterCycleIsThePolynomialsPeak) {
    Oscillator o = make({.mode = 3.0f});
    o.phase = 0x40000000u;
    float y = 0.0f;
    o.render(&y, 1, nullptr, nullptr);
    EXPECT_NEAR(y, 0.9999935f, 2e-7f);
    EXPECT_LT(y, 1.0f);
}

TEST_F(OscillatorTest, SineFollowsTheExactSine) {
    Oscillator o = make({.mode = 3.0f, .level = 64.0f});
    o.phase = 12345;
    const uint32_t start = o.phase;
    const std::vector<float> x = render(o, 2000);
    for (size_t i = 0; i < x.size(); ++i) {
        const double phase = static_cast<uint32_t>(start + i * o.increment) / 4294967296.0;
        ASSERT_NEAR(x[i], 0.5 * std::sin(2.0 * M_PI * phase), 1e-4) << i;
    }
}

TEST_F(OscillatorTest, PulseWidthZeroIsAConstantMinusLevel) {
    // Width byte 128 wraps to a zero width phase and must behave the same.
    for (float width : {0.0f, 128.0f}) {
        for (float note : {40.0f, 100.0f}) {
            Oscillator o = make({.mode = 2.0f, .width = width, .level = 64.0f, .note = note});
            const std::vector<float> x = render(o, 4096);
            for (float y : x) ASSERT_FLOAT_EQ(y, -0.5f) << "width " << width << " note " << note;
        }
    }
}

TEST_F(OscillatorTest, PulseWidthHalfIsASquare) {
    Oscillator o = make({.mode = 2.0f, .width = 64.0f, .level = 128.0f, .note = 48.0f});
    const std::vector<float> x = render(o, 44100);
    int high = 0, low = 0, between = 0;
    double sum = 0.0;
    for (float y : x) {
        ASSERT_LE(std::fabs(y), 1.0f + 1e-6f);
        if (y == 1.0f)
            ++high;
        else if (y == -1.0f)
            ++low;
        else
            ++between;
        sum += y;
    }
    // (65.4 cycles: the part cycle at the end tips the balance a little.)
    EXPECT_NEAR(static_cast<double>(high) / low, 1.0, 0.03);
    // Only the samples at the two edges of each cycle are averaged values.
    EXPECT_LE(between, 2 * 66 + 2);
    EXPECT_NEAR(sum / x.size(), 0.0, 0.01);
}

// Ideal mode-1 waveform at phase fraction p with peak position w (0..1).
double idealTriangleSaw(double p, double w) {
    return p < w ? -1.0 + 2.0 * p / w : 1.0 - 2.0 * (p - w) / (1.0 - w);
}

TEST_F(OscillatorTest, TriangleToSawMatchesItsIdealShape) {
    struct Case {
        float width;
        double w;
    };
    // Width 64 is a triangle; width 0 a falling saw (peak at the cycle start).
    for (const Case c : {Case{64.0f, 0.5}, Case{0.0f, 0.0}, Case{96.0f, 0.75}}) {
        Oscillator o = make({.mode = 1.0f, .width = c.width, .note = 48.0f});
        const uint32_t start = o.phase;
        const std::vector<float> x = render(o, 8192);
        const double d = o.increment / 4294967296.0;
        int corners = 0;
        for (size_t i = 0; i < x.size(); ++i) {
            const double p = static_cast<uint32_t>(start + i * o.increment) / 4294967296.0;
            // An averaged linear stretch equals the ideal shape half a step back.
            double mid = p - d / 2.0;
            if (mid < 0.0) mid += 1.0;
            const double ideal = idealTriangleSaw(mid, c.w);
            ASSERT_LE(std::fabs(x[i]), 1.0f + 1e-5f);
            if (std::fabs(x[i] - ideal) > 1e-3) ++corners;
        }
        // Only samples whose step spans the peak or the cycle end may deviate.
        EXPECT_LE(corners, 2 * 8192 * d + 4) << "width " << c.width;
    }
}

// Fraction of the spectrum's power outside the harmonics of f0 (DC excluded).
double aliasFraction(const std::vector<float>& x, double f0) {
    const std::vector<double> power = test::powerSpectrum(x.data(), x.size());
    const double binHz = test::kSampleRate / x.size();
    double total = 0.0, alias = 0.0;
    for (size_t k = 2; k < power.size(); ++k) {
        const double f = k * binHz;
        const double harmonic = std::round(f / f0) * f0;
        total += power[k];
        if (std::fabs(f - harmonic) > 4.0 * binHz) alias += power[k];
    }
    return alias / total;
}

// Integral of the ideal mode-1 (triangle) or mode-2 (pulse) waveform with level 1
// from phase 0 to x, continued over whole cycles.
double idealIntegral(int mode, double x, double w) {
    const double cycles = std::floor(x);
    const double f = x - cycles;
    double whole, part;
    if (mode == 1) {
        whole = 0.0;
        part = f < w ? -f + f * f / w : (f - w) - (f - w) * (f - w) / (1.0 - w);
    } else {
        whole = w - (1.0 - w);
        part = f < w ? f : w - (f - w);
    }
    return cycles * whole + part;
}

TEST_F(OscillatorTest, AveragedModesGiveTheMeanOfTheIdealWaveSinceTheLastSample) {
    uint32_t seed = 2024;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int mode : {1, 2}) {
        for (int trial = 0; trial < 200; ++trial) {
            Oscillator o = make({.mode = static_cast<float>(mode),
                                 .width = static_cast<float>(1 + next() % 127),
                                 .level = 128.0f});
            o.increment = static_cast<int32_t>((next() >> 2) | 0x100000u);  // up to half a cycle
            o.phase = next();
            const uint32_t start = o.phase;
            const uint32_t inc = static_cast<uint32_t>(o.increment);
            std::vector<float> b(64, 0.0f);
            o.render(b.data(), 64, nullptr, nullptr);
            const double w = o.width / 4294967296.0;
            const double d = inc / 4294967296.0;
            for (uint32_t i = 0; i < 64; ++i) {
                const uint32_t phase = start + i * inc;
                const uint32_t previous = phase - inc;
                // Peak, fall, cycle end and rise again in one step: the table uses the
                // plain falling formula there, not the mean.
                if (previous < o.width && phase < previous && phase >= o.width) continue;
                const double end = phase / 4294967296.0 + (phase < previous ? 1.0 : 0.0);
                const double mean =
                    (idealIntegral(mode, end, w) - idealIntegral(mode, end - d, w)) / d;
                ASSERT_NEAR(b[i], mean, 2e-4 + 2e-6 / d)
                    << "mode " << mode << " trial " << trial << " sample " << i << " w " << w
                    << " d " << d;
            }
        }
    }
}

// Increments below 512 (a note far below hearing) and widths below 512 read
// as fractions of 0 in the averaged rows. Starting just before the peak, the
// cycle end and on the wrapped first sample puts every row in play.
TEST_F(OscillatorTest, AveragedModesAndSineFourAtATimeMatchOneSampleAtATime) {
    // A block runs four samples side by side, a call of fewer samples one by one:
    // every row must come out the same to the bit. Increments from tiny to more
    // than a segment, widths from 0 to the top, starts around the peak and the
    // wrap, over buffers that already hold a signal, for each way of combining.
    // Level 0 over a buffer of negative zeros tells the signs of zero apart.
    struct Case {
        float mode, flags, level;
    };
    for (const auto [mode, flags, level] :
         {Case{1, 0, 90}, Case{1, 1, 90}, Case{1, 0, 0}, Case{2, 0, 90}, Case{2, 1, 90},
          Case{2, 0, 0}, Case{2, 1, 0}, Case{3, 0, 90}, Case{3, 1, 90}, Case{3, 1, 0}}) {
        for (uint32_t increment : {0u, 511u, 40000000u, 0x30000000u, 0x90000000u, 0x7FFFFFFFu}) {
            for (uint32_t width : {0u, 512u, 0x40000000u, 0xC0000000u, 0xFFFFFFFFu}) {
                for (uint32_t start : {0u, width - increment, width + 7, 0xFFFFFFFFu - increment,
                                       0x40000000u, 0xC0000000u - 2 * increment}) {
                    Oscillator together = make({.mode = mode, .flags = flags, .level = level});
                    together.increment = static_cast<int32_t>(increment);
                    together.width = width;
                    together.phase = start;
                    Oscillator single = together;
                    std::vector<float> a(67), b(67);
                    for (size_t i = 0; i < a.size(); ++i) {
                        a[i] = b[i] = level == 0.0f ? -0.0f : 0.25f * static_cast<float>(i % 5) - 0.5f;
                    }
                    together.render(a.data(), 67, nullptr, nullptr);
                    for (size_t i = 0; i < b.size(); ++i) single.render(&b[i], 1, nullptr, nullptr);
                    for (size_t i = 0; i < a.size(); ++i) {
                        ASSERT_EQ(std::bit_cast<uint32_t>(a[i]), std::bit_cast<uint32_t>(b[i]))
                            << "mode " << mode << " flags " << flags << " increment " << increment << " width "
                            << width << " start " << start << " sample " << i;
                    }
                    EXPECT_EQ(together.phase, single.phase);
                }
            }
        }
    }
}

TEST_F(OscillatorTest, AveragedModesStayFiniteAndInRangeAtTheSmallestStepsAndWidths) {
    for (int mode : {1, 2}) {
        for (uint32_t increment : {0u, 1u, 300u, 511u}) {
            for (uint32_t width : {0u, 64u, 511u, 0x80000000u, 0xFFFFFFFEu}) {
                for (uint32_t start :
                     {0u, 5u, width - 3 * increment - 1, width + 1, 0xFFFFFFFFu - 3 * increment}) {
                    Oscillator o = make({.mode = static_cast<float>(mode)});
                    o.increment = static_cast<int32_t>(increment);
                    o.width = width;
                    o.phase = start;
                    std::vector<float> b(16, 0.0f);
                    o.render(b.data(), 16, nullptr, nullptr);
                    for (float y : b) {
                        ASSERT_LE(std::fabs(y), 1.0f + 1e-5f)
                            << "mode " << mode << " increment " << increment << " width " << width
                            << " start " << start;
                    }
                }
            }
        }
    }
}

TEST_F(OscillatorTest, AveragedSawAndPulseAliasLessThanNaiveOnes) {
    struct Case {
        float mode, width;
    };
    for (const Case c : {Case{1.0f, 0.0f}, Case{2.0f, 32.0f}}) {
        Oscillator o = make({.mode = c.mode, .width = c.width, .note = 112.0f});
        const uint32_t start = o.phase;
        const uint32_t increment = static_cast<uint32_t>(o.increment);
        const std::vector<float> averaged = render(o, 16384);
        std::vector<float> naive(averaged.size());
        for (size_t i = 0; i < naive.size(); ++i) {
            const uint32_t phase = start + static_cast<uint32_t>(i) * increment;
            const double p = phase / 4294967296.0;
            naive[i] =
                static_cast<float>(c.mode == 1.0f ? 1.0 - 2.0 * p : (phase < o.width ? 1.0 : -1.0));
        }
        const double f0 = increment * test::kSampleRate / 4294967296.0;
        const double averagedAlias = aliasFraction(averaged, f0);
        const double naiveAlias = aliasFraction(naive, f0);
        EXPECT_LT(averagedAlias, naiveAlias / 4.0)
            << "mode " << c.mode << ": " << averagedAlias << " vs naive " << naiveAlias;
    }
}

TEST_F(OscillatorTest, NoiseIsWhiteAtWidthZeroAndBandPassedAtHighWidth) {
    // White: the four quarters of the spectrum carry about the same power.
    {
        Oscillator o = make({.mode = 4.0f, .width = 0.0f});
        const std::vector<float> x = render(o, 16384);
        const std::vector<double> power = test::powerSpectrum(x.data(), x.size());
        double quarter[4] = {};
        for (size_t k = 1; k < power.size() - 1; ++k) quarter[k * 4 / power.size()] += power[k];
        const double mean = (quarter[0] + quarter[1] + quarter[2] + quarter[3]) / 4.0;
        for (double q : quarter) EXPECT_NEAR(q / mean, 1.0, 0.1);
        // Uniform noise on -1..1, plus the small F * high the filter leaves in.
        EXPECT_NEAR(test::rms(x.data(), x.size()), 1.0 / std::sqrt(3.0), 0.04);
    }
    // Band-passed: power gathers around the cutoff the coarse tune sets, and the note
    // does not move it.
    for (float note : {30.0f, 90.0f}) {
        Oscillator o = make({.mode = 4.0f, .coarse = 96.0f, .width = 120.0f, .note = note});
        const std::vector<float> x = render(o, 16384);
        const std::vector<double> power = test::powerSpectrum(x.data(), x.size());
        const double binHz = test::kSampleRate / x.size();
        const double F = std::exp2(10.0 * (96.0 / 128.0 - 1.0));
        const double centreHz = 2.0 * std::asin(F / 2.0) * test::kSampleRate / (2.0 * M_PI);
        size_t peak = 1;
        double total = 0.0, nearCentre = 0.0;
        for (size_t k = 1; k < power.size(); ++k) {
            if (power[k] > power[peak]) peak = k;
            total += power[k];
            const double f = k * binHz;
            if (f > centreHz / 1.5 && f < centreHz * 1.5) nearCentre += power[k];
        }
        EXPECT_NEAR(peak * binHz, centreHz, 0.1 * centreHz) << "note " << note;
        EXPECT_GT(nearCentre / total, 0.8) << "note " << note;
    }
}

// Width 128 (modulation only) would leave the noise filter undamped, ringing
// up without end; it keeps the damping, and so the sound, of width 127.
TEST_F(OscillatorTest, NoiseAtWidth128SoundsLikeWidth127) {
    Oscillator top = make({.mode = 4.0f, .width = 128.0f});
    Oscillator byte127 = make({.mode = 4.0f, .width = 127.0f});
    EXPECT_GT(top.noiseDamping, 0.0f);
    EXPECT_EQ(render(top, 44100), render(byte127, 44100));
}

TEST_F(OscillatorTest, PhaseModulatedSineOverSilenceIsAPlainSine) {
    Oscillator pm = make({.mode = 5.0f, .level = 100.0f, .note = 67.0f});
    Oscillator plain = make({.mode = 3.0f, .level = 100.0f, .note = 67.0f});
    const std::vector<float> a = render(pm, 4096);
    const std::vector<float> b = render(plain, 4096);
    for (size_t i = 0; i < a.size(); ++i) ASSERT_NEAR(a[i], b[i], 2e-4) << i;
}

TEST_F(OscillatorTest, PhaseModulatedSineReplacesAndIsBentByTheSignalBelow) {
    Oscillator pm = make({.mode = 5.0f, .note = 60.0f});
    std::vector<float> b(64, 0.125f);  // a quarter cycle of phase offset
    pm.render(b.data(), 64, nullptr, nullptr);
    Oscillator plain = make({.mode = 3.0f, .note = 60.0f});
    plain.phase = 0x40000000u;
    std::vector<float> shifted(64, 0.0f);
    plain.render(shifted.data(), 64, nullptr, nullptr);
    for (size_t i = 0; i < b.size(); ++i) ASSERT_NEAR(b[i], shifted[i], 2e-4) << i;
}

TEST_F(OscillatorTest, MultiplyFlagGivesTheProduct) {
    for (float mode : {1.0f, 2.0f, 3.0f, 4.0f}) {
        Oscillator first = make({.mode = 3.0f, .note = 60.0f});
        Oscillator alone = make({.mode = mode, .width = 40.0f, .level = 90.0f, .note = 67.0f});
        Oscillator times =
            make({.mode = mode, .flags = 1.0f, .width = 40.0f, .level = 90.0f, .note = 67.0f});
        std::vector<float> a = render(first, 1000);
        const std::vector<float> b = render(alone, 1000);
        for (size_t i = 0; i < a.size(); i += 128) {
            times.render(a.data() + i, static_cast<uint32_t>(std::min<size_t>(128, a.size() - i)),
                         nullptr, nullptr);
        }
        Oscillator again = make({.mode = 3.0f, .note = 60.0f});
        const std::vector<float> s = render(again, 1000);
        for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i] * s[i]) << "mode " << mode;
    }
}

TEST_F(OscillatorTest, AuxModesReplaceWithTheirBusAndOffDoesNothing) {
    std::vector<float> bus1(2 * 16), bus2(2 * 16);
    for (size_t i = 0; i < bus1.size(); ++i) {
        bus1[i] = 0.01f * static_cast<float>(i);
        bus2[i] = -0.02f * static_cast<float>(i);
    }
    struct Case {
        float mode;
        const std::vector<float>* bus;
    };
    for (const Case c : {Case{6.0f, &bus1}, Case{7.0f, &bus2}}) {
        Oscillator o = make({.mode = c.mode, .level = 64.0f});
        std::vector<float> b(16, 0.3f);
        o.render(b.data(), 16, bus1.data(), bus2.data());
        for (size_t i = 0; i < b.size(); ++i) {
            const float expected = ((*c.bus)[2 * i] + (*c.bus)[2 * i + 1]) * 0.5f * 0.6f;
            ASSERT_FLOAT_EQ(b[i], expected) << "mode " << c.mode;
        }
        EXPECT_EQ(o.phase, 0u);
    }
    Oscillator off = make({.mode = 0.0f});
    off.phase = 77;
    std::vector<float> b(16, 0.3f);
    off.render(b.data(), 16, nullptr, nullptr);
    for (float y : b) EXPECT_EQ(y, 0.3f);
    EXPECT_EQ(off.phase, 77u);
}

TEST_F(OscillatorTest, IncrementStopsAtTheLargestSignedValueForVeryHighNotes) {
    int32_t previous = 0;
    for (float note = 100.0f; note <= 400.0f; note += 0.5f) {
        Oscillator o = make({.mode = 3.0f, .note = note});
        ASSERT_GT(o.increment, 0) << note;
        ASSERT_GE(o.increment, previous) << note;
        previous = o.increment;
    }
    for (float note : {149.0f, 200.0f, 1e30f}) {
        Oscillator o = make({.mode = 2.0f, .coarse = 128.0f, .note = note});
        EXPECT_EQ(o.increment, INT32_MAX) << note;
        const std::vector<float> x = render(o, 512);
        for (float y : x) ASSERT_LE(std::fabs(y), 1.0f + 1e-5f);
    }
}

}  // namespace
}  // namespace velmora
