// Compressor: the mode word, the lookahead lag, gain reduction by the ratio and
// an RMS detector that stays finite after a loud passage.
#include "synth/compressor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "synth/dsp.h"

namespace velmora {
namespace {

// Parameter bytes c0..c8 by name; defaults: peak per side, no makeup, no
// lookahead, threshold byte 64 (T = 0.25, a power of two), ratio 1, instant
// attack and release, unity output gain.
struct CompressorBytes {
    // Each field holds one parameter byte as a float, in the order setup reads them. The ratio
    // default of 128 is the byte that, in the reduction cases below, brings a level four times the
    // threshold back down to the threshold.
    float mode = 1, stereo = 1, makeup = 0, lookahead = 0, threshold = 64, ratio = 128, attack = 0,
          release = 0, outputGain = 64;
};

// The sample rate is set before initialState and setup because the lag test expects a lookahead of
// byte times 44.1 samples, which matches 44100.
std::unique_ptr<Compressor> makeCompressor(const CompressorBytes& b) {
    dsp::setSampleRate(44100);
    auto c = std::make_unique<Compressor>();
    c->initialState();
    const float bytes[9] = {b.mode,  b.stereo, b.makeup,  b.lookahead, b.threshold,
                            b.ratio, b.attack, b.release, b.outputGain};
    c->setup(bytes);
    return c;
}

// Runs interleaved frames through the compressor in blocks of 128.
void run(Compressor& c, std::vector<float>& frames) {
    const size_t total = frames.size() / 2;
    // The last block takes whatever frames are left. The 301 frames of the zero-lookahead lag
    // test, for example, run as 128, 128 and then 45.
    for (size_t at = 0; at < total; at += 128) {
        const uint32_t n = static_cast<uint32_t>(std::min<size_t>(128, total - at));
        c.process(frames.data() + 2 * at, n);
    }
}

// off is true when the mode word must pass the audio through untouched, without even the one-frame
// lag that active words add.
struct ModeCase {
    float mode, stereo;
    bool off;
};

class CompressorMode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(CompressorMode, OffLeavesTheSignalAlone) {
    const ModeCase& m = GetParam();
    CompressorBytes b;
    b.mode = m.mode;
    b.stereo = m.stereo;
    b.threshold = 0;  // T = 8/1024: a loud signal would be squashed
    auto c = makeCompressor(b);
    std::vector<float> frames(2 * 256);
    for (size_t i = 0; i < frames.size(); ++i)
        frames[i] = 0.9f * std::sin(0.05f * static_cast<float>(i));
    const std::vector<float> input = frames;
    run(*c, frames);
    // Off words must return the input exactly, sample for sample. Every other word must change
    // something, either through the lag or through reduction of the loud sine.
    if (m.off) {
        EXPECT_EQ(frames, input);
    } else {
        EXPECT_NE(frames, input);
    }
}

// Mode 0 is off with any stereo byte, and so are mode 1 with stereo 2 and mode 6 with stereo 0.
// Modes 1 and 2 with stereo 0 or 1 are active.
INSTANTIATE_TEST_SUITE_P(Words, CompressorMode,
                         ::testing::Values(ModeCase{0, 0, true}, ModeCase{0, 1, true},
                                           ModeCase{0, 2, true}, ModeCase{0, 3, true},
                                           ModeCase{1, 2, true}, ModeCase{6, 0, true},
                                           ModeCase{1, 0, false}, ModeCase{2, 0, false},
                                           ModeCase{1, 1, false}, ModeCase{2, 1, false}));

TEST(Compressor, OutputLagsByLookaheadPlusOneFrame) {
    for (float lookaheadByte : {0.0f, 1.0f, 10.0f}) {
        CompressorBytes b;
        b.lookahead = lookaheadByte;
        b.threshold = 128;  // T = 8: no reduction for a unit impulse
        auto c = makeCompressor(b);
        // Byte 0 gives a lag of 0 + 1 = 1 frame, byte 1 gives 44 + 1 = 45, and byte 10 gives 441 +
        // 1 = 442.
        const size_t lag = static_cast<size_t>(dsp::roundToInt(lookaheadByte * 44.1f)) + 1;
        std::vector<float> frames(2 * (lag + 300), 0.0f);
        // The two channels get different impulse values, so a swap or mix of the channels would
        // show up.
        frames[0] = 1.0f;
        frames[1] = -0.5f;
        run(*c, frames);
        // Every frame except the lag frame must be zero, so the impulse comes out once, whole and
        // unscaled.
        for (size_t i = 0; i < frames.size() / 2; ++i) {
            const float expectLeft = (i == lag) ? 1.0f : 0.0f;
            const float expectRight = (i == lag) ? -0.5f : 0.0f;
            ASSERT_NEAR(frames[2 * i], expectLeft, 1e-6f)
                << "lookahead " << lookaheadByte << " frame " << i;
            ASSERT_NEAR(frames[2 * i + 1], expectRight, 1e-6f);
        }
    }
}

struct ReductionCase {
    const char* name;
    float level;  // input amplitude in units of the threshold
    float ratioByte;
    // expectedGain is the factor applied to the steady input once the gain has settled.
    float expectedGain;
};

class CompressorReduction : public ::testing::TestWithParam<ReductionCase> {};

TEST_P(CompressorReduction, SteadyLevelIsReducedByTheRatio) {
    const ReductionCase& r = GetParam();
    CompressorBytes b;
    b.ratio = r.ratioByte;
    auto c = makeCompressor(b);
    const float threshold = 0.25f;
    // With instant attack and release, a constant level lets the gain settle at once, so every
    // checked frame must show the same reduced value.
    std::vector<float> frames(2 * 1024, r.level * threshold);
    run(*c, frames);
    // Frame 0 is skipped because the output lags one frame behind the input.
    for (size_t i = 1; i < 1024; ++i) {
        ASSERT_FLOAT_EQ(frames[2 * i], r.level * threshold * r.expectedGain)
            << r.name << " frame " << i;
        ASSERT_FLOAT_EQ(frames[2 * i + 1], r.level * threshold * r.expectedGain);
    }
}

// At four times the threshold, ratio byte 128 gives gain 0.25, which puts the output exactly at
// the threshold. Byte 64 gives 1/2.5, an output of 1.6 times the threshold, and byte 0 leaves the
// level unchanged.
INSTANTIATE_TEST_SUITE_P(Levels, CompressorReduction,
                         ::testing::Values(ReductionCase{"BelowThreshold", 0.5f, 128, 1.0f},
                                           ReductionCase{"ExactlyAtThreshold", 1.0f, 128, 1.0f},
                                           ReductionCase{"FourTimesRatioOne", 4.0f, 128, 0.25f},
                                           ReductionCase{"FourTimesRatioHalf", 4.0f, 64,
                                                         1.0f / 2.5f},
                                           ReductionCase{"FourTimesRatioZero", 4.0f, 0, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Compressor, RmsDetectorStaysFiniteAfterALoudBurst) {
    for (float stereo : {0.0f, 1.0f}) {
        CompressorBytes b;
        b.mode = 2;  // RMS
        b.stereo = stereo;
        b.threshold = 100;
        b.lookahead = 1;
        auto c = makeCompressor(b);
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> loud(-3000.0f, 3000.0f);
        std::vector<float> frames(2 * 8192 * 4);
        // burst counts samples, not frames: the first 16384 of 65536 are noise up to ±3000. The
        // rest cycle through 0, 1e-7 and 2e-7.
        const size_t burst = frames.size() / 4;
        for (size_t i = 0; i < frames.size(); ++i) {
            frames[i] = i < burst ? loud(rng) : 1e-7f * static_cast<float>(i % 3);
        }
        run(*c, frames);
        for (size_t i = 0; i < frames.size(); ++i) {
            ASSERT_TRUE(std::isfinite(frames[i])) << "stereo " << stereo << " sample " << i;
        }
        // Long after the loud passage, the running RMS sums of both sides must not have drifted
        // below zero.
        EXPECT_GE(c->rmsSumLeft, 0.0f);
        EXPECT_GE(c->rmsSumRight, 0.0f);
    }
}

TEST(Compressor, ModeChangeResetsGainsButKeepsTheLookaheadLine) {
    CompressorBytes b;
    b.lookahead = 1;  // 44 samples
    auto c = makeCompressor(b);
    // The threshold is 0.25 and the ratio byte is 128, so a steady 1.0 drives both gains to 0.25.
    std::vector<float> frames(2 * 128, 1.0f);  // 4x the threshold: gain drops to 1/4
    run(*c, frames);
    EXPECT_FLOAT_EQ(c->gainLeft, 0.25f);
    const float lineSample = c->lookaheadLine[0];
    // Only the stereo byte changes. That changes the mode word, which is what triggers the reset
    // of gains and peaks.
    b.stereo = 0;
    const float bytes[9] = {b.mode,  b.stereo, b.makeup,  b.lookahead, b.threshold,
                            b.ratio, b.attack, b.release, b.outputGain};
    c->setup(bytes);
    EXPECT_EQ(c->gainLeft, 1.0f);
    EXPECT_EQ(c->gainRight, 1.0f);
    EXPECT_EQ(c->peakLeft, 0.0f);
    EXPECT_EQ(c->lookaheadLine[0], lineSample);
    // The gain is set by hand after a setup with an unchanged word. A further identical setup
    // leaves it at 0.5, so no reset happened.
    c->setup(bytes);  // same word again: nothing is reset
    c->gainLeft = 0.5f;
    c->setup(bytes);
    EXPECT_EQ(c->gainLeft, 0.5f);
}

// The first setup after the initial state starts from unity gain in every
// mode: a signal well below the threshold comes out as it went in, one frame
// late, from the first frame on (no fade in from the zero gains).
TEST(Compressor, FirstSetupStartsAtUnityGainInEveryMode) {
    for (const ModeCase& m : {ModeCase{1, 0, false}, ModeCase{2, 0, false}, ModeCase{1, 1, false},
                              ModeCase{2, 1, false}}) {
        CompressorBytes b;
        b.mode = m.mode;
        b.stereo = m.stereo;
        // A 0.5 sine stays far below the threshold of 8, so any departure from unity gain would
        // come from the start state alone.
        b.threshold = 128;  // T = 8
        b.attack = 64;
        b.release = 64;
        auto c = makeCompressor(b);
        constexpr size_t kTenMs = 441;
        std::vector<float> frames(2 * kTenMs);
        for (size_t i = 0; i < frames.size(); ++i)
            frames[i] = 0.5f * std::sin(0.05f * static_cast<float>(i / 2) + (i % 2 ? 1.0f : 0.0f));
        const std::vector<float> input = frames;
        run(*c, frames);
        // Interleaved sample i is compared with input i - 2, exactly one frame earlier. The first
        // output frame is skipped.
        for (size_t i = 2; i < frames.size(); ++i)
            ASSERT_NEAR(frames[i], input[i - 2], 1e-6f)
                << "mode " << m.mode << " stereo " << m.stereo << " sample " << i;
        EXPECT_EQ(c->gainLeft, 1.0f);
        EXPECT_EQ(c->gainRight, 1.0f);
    }
}

TEST(Compressor, InitialStateOutputsSilence) {
    dsp::setSampleRate(44100);
    auto c = std::make_unique<Compressor>();
    c->initialState();
    // initialState leaves mode 2 set without any setup. With the zero gains it starts from, a
    // steady 0.7 comes out as zeros.
    EXPECT_EQ(c->mode, 2);
    std::vector<float> frames(2 * 256, 0.7f);
    run(*c, frames);
    for (float v : frames) ASSERT_EQ(v, 0.0f);
}

}  // namespace
}  // namespace velmora
