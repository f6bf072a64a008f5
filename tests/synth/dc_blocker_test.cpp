// Mono DC blocker: removes a constant, passes audio, flushes tiny tails to zero.
#include "synth/dc_blocker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "signal_measure.h"
#include "synth/dsp.h"

namespace velmora {
namespace {

class DcBlockerTest : public ::testing::Test {
protected:
    void SetUp() override { dsp::setSampleRate(44100); }
};

TEST_F(DcBlockerTest, RemovesAConstantAndPassesAudio) {
    DcBlocker dc;
    std::vector<float> x(44100, 0.5f);
    dc.process(x.data(), static_cast<uint32_t>(x.size()));
    EXPECT_EQ(x[0], 0.5f);  // the step passes at first
    // Pole 1 - 126/44100: a time constant of 350 samples.
    EXPECT_NEAR(x[350], 0.5f * std::exp(-1.0f), 0.01f);
    // The offset quantises the decay to steps of 2^-41, where it settles just short
    // of zero.
    EXPECT_LT(std::fabs(x.back()), 1e-9f);

    DcBlocker audio;
    std::vector<float> tone = test::sine(1000.0, 8192, 0.8f);
    const std::vector<float> in = tone;
    audio.process(tone.data(), 8192);
    EXPECT_NEAR(test::rms(tone.data() + 4096, 4096) / test::rms(in.data() + 4096, 4096), 1.0, 0.01);
}

TEST_F(DcBlockerTest, TinyTailsBecomeExactlyZero) {
    DcBlocker dc;
    std::vector<float> x(8, 0.0f);
    x[0] = 1e-13f;  // below 2^-42
    dc.process(x.data(), 8);
    for (float y : x) EXPECT_EQ(y, 0.0f);
    EXPECT_EQ(dc.previousOutput, 0.0f);
}

TEST_F(DcBlockerTest, StateCarriesAcrossCallsAndResetClearsIt) {
    DcBlocker whole, split;
    std::vector<float> a = test::sine(200.0, 256), b = a;
    whole.process(a.data(), 256);
    split.process(b.data(), 100);
    split.process(b.data() + 100, 156);
    EXPECT_EQ(a, b);
    split.reset();
    EXPECT_EQ(split.previousInput, 0.0f);
    EXPECT_EQ(split.previousOutput, 0.0f);
}

}  // namespace
}  // namespace velmora
