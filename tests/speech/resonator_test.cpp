// The speech resonator measured: gain at DC and where its peak lies; the level
// rule and the noise generator.
#include "speech/resonator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace velmora::speech {
namespace {

constexpr uint32_t kRate = 44100;

// Steady-state amplitude of the resonator's answer to a unit sine at hz.
float measureGain(const float* abc, float hz) {
    Resonator r;
    const double step = 2.0 * M_PI * hz / kRate;
    float peak = 0.0f;
    for (int n = 0; n < 40000; ++n) {
        const float y = r.step(abc, static_cast<float>(std::sin(step * n)));
        if (n >= 30000) peak = std::max(peak, std::fabs(y));
    }
    return peak;
}

struct ResonatorCase {
    float frequencyHz;
    float bandwidthHz;
};

TEST(SpeechResonator, UnitGainAtDcAndPeakAtItsFrequency) {
    setSpeechSampleRate(kRate);
    const ResonatorCase cases[] = {
        {280.0f, 60.0f}, {1480.0f, 90.0f}, {3200.0f, 200.0f}, {6000.0f, 800.0f}};
    for (const ResonatorCase& c : cases) {
        float abc[3];
        designResonator(c.frequencyHz, c.bandwidthHz, 1.0f, abc);

        Resonator r;
        float y = 0.0f;
        for (int n = 0; n < 20000; ++n) y = r.step(abc, 1.0f);
        EXPECT_NEAR(y, 1.0f, 1e-3f) << c.frequencyHz;

        // Scan a band of three bandwidths around the design frequency.
        float bestHz = 0.0f;
        float bestGain = 0.0f;
        for (float hz = c.frequencyHz - 1.5f * c.bandwidthHz;
             hz <= c.frequencyHz + 1.5f * c.bandwidthHz; hz += c.bandwidthHz / 20.0f) {
            const float gain = measureGain(abc, hz);
            if (gain > bestGain) {
                bestGain = gain;
                bestHz = hz;
            }
        }
        EXPECT_NEAR(bestHz, c.frequencyHz, 0.15f * c.bandwidthHz) << c.frequencyHz;
        EXPECT_GT(bestGain, 2.0f) << c.frequencyHz;
        // Half a bandwidth away the response is down by about 3 dB.
        const float edge = measureGain(abc, c.frequencyHz + c.bandwidthHz / 2.0f);
        EXPECT_NEAR(edge / bestGain, std::sqrt(0.5f), 0.08f) << c.frequencyHz;
    }
}

TEST(SpeechResonator, LevelsDoubleEverySixSteps) {
    EXPECT_FLOAT_EQ(levelToGain(70.0f), 1.0f);
    EXPECT_FLOAT_EQ(levelToGain(76.0f), 2.0f);
    EXPECT_FLOAT_EQ(levelToGain(64.0f), 0.5f);
    EXPECT_FLOAT_EQ(levelToGain(-16.0f), std::exp2(-86.0f / 6.0f));
}

TEST(SpeechNoise, FirstDrawsFromAZeroSeed) {
    SpeechNoise noise;
    EXPECT_FLOAT_EQ(noise.draw(), -0.144337595f);
    EXPECT_FLOAT_EQ(noise.draw(), -0.0507646352f);
    EXPECT_FLOAT_EQ(noise.draw(), 0.190543115f);
}

TEST(SpeechNoise, BoundedCentredAndLowPassed) {
    SpeechNoise noise;
    const int count = 200000;
    std::vector<float> x(count);
    double sum = 0.0;
    for (float& v : x) {
        v = noise.draw();
        ASSERT_LE(std::fabs(v), 1.0f);
        sum += v;
    }
    const double mean = sum / count;
    double power = 0.0;
    double lag1 = 0.0;
    for (int n = 1; n < count; ++n) {
        power += (x[n] - mean) * (x[n] - mean);
        lag1 += (x[n] - mean) * (x[n - 1] - mean);
    }
    EXPECT_NEAR(mean, 0.0, 0.01);
    // A one-pole filter with pole 0.75 correlates neighbours by 0.75.
    EXPECT_NEAR(lag1 / power, 0.75, 0.02);
}

}  // namespace
}  // namespace velmora::speech
