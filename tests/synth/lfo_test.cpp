// LFO: waveform values, polarity, rate, one-shot, key-synced random steps and the
// seed source.
#include "synth/lfo.h"

#include <gtest/gtest.h>

#include <set>

#include "synth/dsp.h"
#include "synth/lfo_seed.h"

namespace velmora {
namespace {

// Every setting defaults to zero except amount, which is 128, so each test names only the fields
// it changes.
struct LfoSettings {
    float waveform = 0.0f, sync = 0.0f, once = 0.0f, rate = 0.0f, phase = 0.0f, polarity = 0.0f,
          amount = 128.0f;
};

Lfo make(const LfoSettings& s) {
    Lfo l;
    l.setup(s.waveform, s.sync, s.once, s.rate, s.phase, s.polarity, s.amount);
    return l;
}

// Takes the Lfo by value, so the caller's copy keeps its state; the expected values assume tick
// reads the phase just set.
float outputAt(Lfo l, uint32_t phase) {
    l.phase = phase;
    l.tick();
    return l.output;
}

TEST(LfoTest, WaveformsAtKeyPhases) {
    struct Case {
        float waveform;
        uint32_t phase;
        float value;  // of 1
        float tolerance;
    };
    // Each value is a fraction of amount, and so is the tolerance. For example, waveform 0 at
    // phase 0x80000000 expects 0.5 * 128 = 64. Waveform 2 jumps between 0x7FFFFFFF (0) and
    // 0x80000000 (1 - 2^-23).
    const Case cases[] = {
        {0.0f, 0x00000000u, 0.0f, 0.0f},  {0.0f, 0x80000000u, 0.5f, 0.0f},
        {5.0f, 0x40000000u, 0.25f, 0.0f}, {7.0f, 0xC0000000u, 0.75f, 0.0f},
        {1.0f, 0x00000000u, 0.0f, 0.0f},  {1.0f, 0x40000000u, 0.5f, 0.0f},
        {1.0f, 0x80000000u, 1.0f, 1e-6f}, {1.0f, 0xC0000000u, 0.5f, 1e-6f},
        {2.0f, 0x7FFFFFFFu, 0.0f, 0.0f},  {2.0f, 0x80000000u, 1.0f - 1.0f / 8388608.0f, 0.0f},
        {3.0f, 0x00000000u, 0.5f, 1e-6f}, {3.0f, 0x40000000u, 1.0f, 1e-5f},
        {3.0f, 0xC0000000u, 0.0f, 1e-5f},
    };
    for (const Case& c : cases) {
        const Lfo l = make({.waveform = c.waveform, .amount = 128.0f});
        EXPECT_NEAR(outputAt(l, c.phase), 128.0f * c.value, 128.0f * c.tolerance)
            << "waveform " << c.waveform << " phase " << c.phase;
    }
}

TEST(LfoTest, PolarityNegatesOrCentres) {
    const uint32_t quarter = 0x40000000u;  // saw value 0.25
    EXPECT_FLOAT_EQ(outputAt(make({.polarity = 0.0f, .amount = 100.0f}), quarter), 25.0f);
    EXPECT_FLOAT_EQ(outputAt(make({.polarity = 1.0f, .amount = 100.0f}), quarter), -25.0f);
    // Polarity 2 subtracts half the amount: 25 - 50 = -25. This matches polarity 1's negation
    // here, and the one-shot test's start value of -50.
    EXPECT_FLOAT_EQ(outputAt(make({.polarity = 2.0f, .amount = 100.0f}), quarter), -25.0f);
    EXPECT_FLOAT_EQ(outputAt(make({.polarity = 3.0f, .amount = 100.0f}), quarter), 25.0f);
}

TEST(LfoTest, CycleLengthFollowsTheRate) {
    struct Case {
        float rate;
        int blocks;
    };
    // Each step of 64 in rate divides the cycle by 32: 4096, 128 and 4 ticks. The 10000 cap stops
    // the loop if the phase never returns to 0.
    for (const Case c : {Case{0.0f, 4096}, Case{64.0f, 128}, Case{128.0f, 4}}) {
        Lfo l = make({.rate = c.rate});
        int ticks = 0;
        do {
            l.tick();
            ++ticks;
        } while (l.phase != 0 && ticks < 10000);
        EXPECT_EQ(ticks, c.blocks) << "rate " << c.rate;
    }
}

TEST(LfoTest, OneShotSawHoldsItsEndValue) {
    Lfo l = make({.waveform = 0.0f,
                  .sync = 1.0f,
                  .once = 1.0f,
                  .rate = 128.0f,
                  .polarity = 2.0f,
                  .amount = 100.0f});
    l.keySyncRestart();
    // The last value before the wrap, (1 - 2^-23) * 100, centred by polarity 2.
    const float end = (1.0f - 1.0f / 8388608.0f) * 100.0f + -50.0f;
    for (int i = 0; i < 4; ++i) {
        l.tick();
        EXPECT_LT(l.output, 50.0f - 1.0f) << i;  // still rising through the cycle
    }
    // Rate 128 wraps after four ticks, and the one-shot then holds the end value instead of
    // starting over.
    for (int i = 0; i < 20; ++i) {
        l.tick();
        EXPECT_EQ(l.output, end) << i;
    }
    // Key sync starts it again.
    l.keySyncRestart();
    l.tick();
    EXPECT_EQ(l.output, -50.0f);
}

TEST(LfoTest, KeySyncedRandomStepDrawsAfterEveryNoteOnAndHoldsInBetween) {
    // A phase byte of 32 makes the start a quarter cycle, 0x40000000. Rate 0 needs 4096 ticks per
    // cycle, so the ten ticks below never reach a new draw.
    Lfo l = make({.waveform = 4.0f, .sync = 1.0f, .rate = 0.0f, .phase = 32.0f});
    l.randomState = 1234;
    std::set<float> values;
    for (int note = 0; note < 5; ++note) {
        l.keySyncRestart();
        EXPECT_EQ(l.phase, 0x40000000u);
        l.tick();
        const float drawn = l.output;
        values.insert(drawn);
        // A slow cycle: the value holds for the following blocks.
        for (int i = 0; i < 10; ++i) {
            l.tick();
            ASSERT_EQ(l.output, drawn);
        }
    }
    // Each restart must draw a new value, so the five notes give five distinct values.
    EXPECT_EQ(values.size(), 5u);
}

TEST(LfoTest, FreeRunningRandomStepDrawsOncePerCycle) {
    Lfo l = make({.waveform = 4.0f, .rate = 128.0f});  // 4 blocks per cycle
    l.randomState = 99;
    int draws = 0;
    float previous = -1.0f;
    for (int i = 0; i < 400; ++i) {
        l.tick();
        // The first output counts as a draw against the -1 start, which is why the tolerance is
        // one.
        if (l.output != previous) ++draws;
        previous = l.output;
    }
    EXPECT_NEAR(draws, 100, 1);
}

TEST(LfoTest, SetupKeepsThePhase) {
    Lfo l = make({.rate = 50.0f});
    for (int i = 0; i < 7; ++i) l.tick();
    const uint32_t phase = l.phase;
    // Phase byte 64 moves only startPhase, to half a cycle; the running phase stays where it was.
    l.setup(1.0f, 0.0f, 0.0f, 90.0f, 64.0f, 0.0f, 10.0f);
    EXPECT_EQ(l.phase, phase);
    EXPECT_EQ(l.startPhase, 0x80000000u);
}

TEST(LfoSeedTest, FixedSeedRepeatsAndUnpredictableDiffers) {
    setLfoSeed(42);
    uint32_t first[8];
    for (uint32_t& s : first) s = drawLfoSeed();
    setLfoSeed(42);
    // The same seed must repeat the same sequence.
    for (uint32_t s : first) EXPECT_EQ(drawLfoSeed(), s);
    setLfoSeed(43);
    EXPECT_NE(drawLfoSeed(), first[0]);
    // A fixed seed must still give eight distinct draws.
    EXPECT_EQ(std::set<uint32_t>(first, first + 8).size(), 8u);

    setLfoSeedUnpredictable();
    std::set<uint32_t> live;
    for (int i = 0; i < 8; ++i) live.insert(drawLfoSeed());
    EXPECT_EQ(live.size(), 8u);
}

}  // namespace
}  // namespace velmora
