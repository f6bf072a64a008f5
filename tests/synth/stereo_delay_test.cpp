// Stereo delay: bypass at wet 0, echo times from an impulse, feedback sign, the
// loss kept at feedback 128 and the fractional read of a modulated tap.
#include "synth/stereo_delay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "synth/dsp.h"

namespace velmora {
namespace {

// A delay on lines of its own with the given parameter bytes.
struct DelayFixture {
    std::vector<float> left, right;
    StereoDelay delay{};

    DelayFixture(uint32_t mask, std::initializer_list<float> bytes, float timeStep)
        : left(mask + 1), right(mask + 1) {
        dsp::setSampleRate(44100);
        delay.init(left.data(), right.data(), mask);
        std::vector<float> d(bytes);
        delay.setup(d.data(), timeStep);
    }
};

// Interleaved frames with a unit impulse on both sides at frame 0.
std::vector<float> impulseFrames(size_t frames) {
    std::vector<float> buf(2 * frames, 0.0f);
    buf[0] = buf[1] = 1.0f;
    return buf;
}

// Frame index of the largest magnitude on one side, from frame 1 on.
size_t peakFrame(const std::vector<float>& buf, int side) {
    size_t best = 1;
    for (size_t i = 1; i < buf.size() / 2; ++i) {
        if (std::fabs(buf[2 * i + side]) > std::fabs(buf[2 * best + side])) best = i;
    }
    return best;
}

TEST(StereoDelay, WetZeroLeavesSignalAndLinesUntouched) {
    DelayFixture f(2047, {64, 100, 40, 50, 30, 60, 90}, 8.0f);
    std::vector<float> buf(2 * 256);
    for (size_t i = 0; i < buf.size(); ++i) buf[i] = std::sin(0.01f * static_cast<float>(i));
    const std::vector<float> before = buf;
    f.delay.processChannel(buf.data(), 256);
    EXPECT_EQ(buf, before);
    for (size_t i = 0; i < f.left.size(); ++i) {
        ASSERT_EQ(f.left[i], 0.0f);
        ASSERT_EQ(f.right[i], 0.0f);
    }
    EXPECT_EQ(f.delay.writeIndex, 0u);
}

struct EchoTimeCase {
    const char* name;
    uint32_t mask;
    float timeStep;
    uint32_t expectedRight;  // samples; the left tap is one sample earlier
};

class StereoDelayEchoTime : public ::testing::TestWithParam<EchoTimeCase> {};

TEST_P(StereoDelayEchoTime, TimeByte127MeasuredFromAnImpulse) {
    const EchoTimeCase& c = GetParam();
    // Fully wet, no feedback, no modulation depth.
    DelayFixture f(c.mask, {128, 64, 127, 127, 0, 0, 64}, c.timeStep);
    const size_t frames = c.expectedRight + 100;
    std::vector<float> buf = impulseFrames(frames);
    f.delay.processChannel(buf.data(), static_cast<uint32_t>(frames));
    EXPECT_EQ(peakFrame(buf, 1), c.expectedRight);
    EXPECT_EQ(peakFrame(buf, 0), c.expectedRight - 1);
    EXPECT_NEAR(buf[2 * c.expectedRight + 1], 1.0f, 1e-4f);
    EXPECT_NEAR(buf[0], 0.0f, 1e-4f);  // no dry path at wet 1
}

TEST_P(StereoDelayEchoTime, GlobalFormAddsOnlyTheWetSignal) {
    const EchoTimeCase& c = GetParam();
    DelayFixture f(c.mask, {128, 64, 127, 127, 0, 0, 64}, c.timeStep);
    const size_t frames = c.expectedRight + 100;
    std::vector<float> bus(frames, 0.0f);
    bus[0] = 1.0f;
    std::vector<float> master(2 * frames, 0.5f);
    f.delay.processGlobal(bus.data(), master.data(), static_cast<uint32_t>(frames));
    EXPECT_FLOAT_EQ(master[0], 0.5f);
    EXPECT_NEAR(master[2 * c.expectedRight + 1], 1.5f, 1e-4f);
    EXPECT_NEAR(master[2 * (c.expectedRight - 1)], 1.5f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Forms, StereoDelayEchoTime,
                         ::testing::Values(EchoTimeCase{"Channel", 2047, 8.0f, 1016},
                                           EchoTimeCase{"Global", 32767, 248.0f, 31496}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StereoDelay, FeedbackZeroGivesInvertedEchoesThatDoNotDecay) {
    DelayFixture f(2047, {128, 0, 64, 64, 0, 0, 64}, 8.0f);  // time 512 samples, feedback -1
    const size_t frames = 512 * 12 + 10;
    std::vector<float> buf = impulseFrames(frames);
    f.delay.processChannel(buf.data(), static_cast<uint32_t>(frames));
    for (int echo = 1; echo <= 12; ++echo) {
        const float expected = (echo % 2 == 1) ? 1.0f : -1.0f;
        EXPECT_NEAR(buf[2 * 512 * echo + 1], expected, 1e-3f) << "echo " << echo;
    }
}

// Feedback 1 would never lose energy; 128 (modulation only) sounds like 127.
TEST(StereoDelay, FeedbackAt128KeepsTheLossOfByte127) {
    const size_t frames = 512 * 12 + 10;
    std::vector<float> echoes[2];
    for (int i = 0; i < 2; ++i) {
        DelayFixture f(2047, {128, i == 0 ? 127.0f : 128.0f, 64, 64, 0, 0, 64}, 8.0f);
        echoes[i] = impulseFrames(frames);
        f.delay.processChannel(echoes[i].data(), static_cast<uint32_t>(frames));
    }
    EXPECT_EQ(echoes[1], echoes[0]);
    EXPECT_LT(echoes[1][2 * 512 * 12 + 1], 0.9f);
}

TEST(StereoDelay, ModulatedTapReadsBetweenTwoSamples) {
    // Depth 1023 with the phase held at an eighth of a cycle: the triangle is a
    // quarter of full scale, so the right tap sits 255.75 samples behind T.
    DelayFixture f(2047, {128, 64, 0, 16, 0, 128, 64}, 8.0f);  // right time 128
    f.delay.modulationPhase = 0x20000000u;
    f.delay.modulationStep = 0;
    const size_t frames = 600;
    std::vector<float> buf = impulseFrames(frames);
    f.delay.processChannel(buf.data(), static_cast<uint32_t>(frames));
    EXPECT_NEAR(buf[2 * (128 + 255) + 1], 0.25f, 1e-4f);
    EXPECT_NEAR(buf[2 * (128 + 256) + 1], 0.75f, 1e-4f);
    EXPECT_NEAR(buf[2 * (128 + 257) + 1], 0.0f, 1e-4f);
}

}  // namespace
}  // namespace velmora
