// Envelope: attack times, decay and release edges, note-off during attack, the
// sustain slope and the silence rule.
#include "synth/envelope.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velmora {
namespace {

// The fields are raw bytes passed to setup in this order. Gain 128 makes output equal to level,
// and 64 halves it, as the note-off test checks.
struct Adsr {
    float attack = 0.0f, decay = 64.0f, sustain = 64.0f, slope = 64.0f, release = 64.0f,
          gain = 128.0f;
};

Envelope make(const Adsr& a) {
    Envelope e;
    e.setup(a.attack, a.decay, a.sustain, a.slope, a.release, a.gain);
    return e;
}

// Ticks with the gate on until the attack is over; returns the number of ticks.
int ticksToPeak(Envelope& e) {
    int ticks = 0;
    // The cap of 100000 ticks keeps a test from hanging if the attack never ends. Ticking with 1
    // keeps the gate open.
    while (e.state != Envelope::kDecay && ticks < 100000) {
        e.tick(1);
        ++ticks;
    }
    return ticks;
}

TEST(EnvelopeTest, AttackTimeFollowsTheAttackByte) {
    struct Case {
        float attack;
        int minTicks, maxTicks;
    };
    // 2^(0.09375 a) blocks: 1 at 0, 8 at 32, about 3800 at 127.
    for (const Case c : {Case{0.0f, 1, 1}, Case{32.0f, 8, 8}, Case{127.0f, 3700, 3900}}) {
        Envelope e = make({.attack = c.attack});
        const int ticks = ticksToPeak(e);
        EXPECT_GE(ticks, c.minTicks) << c.attack;
        EXPECT_LE(ticks, c.maxTicks) << c.attack;
        // Attack byte 0 reaches the peak of 128 in a single tick, and every attack byte ends at
        // that same peak.
        EXPECT_EQ(e.level, 128.0f);
        EXPECT_EQ(e.output, 128.0f);
    }
}

TEST(EnvelopeTest, DecayZeroDropsToSustainAtOnce) {
    Envelope e = make({.attack = 0.0f, .decay = 0.0f, .sustain = 40.0f});
    // The first tick completes the zero-length attack. The second runs the decay, which with byte
    // 0 lands on the sustain level at once.
    e.tick(1);
    e.tick(1);
    EXPECT_EQ(e.state, Envelope::kSustain);
    EXPECT_EQ(e.level, 40.0f);
}

TEST(EnvelopeTest, DecayFallsExponentiallyToSustain) {
    Envelope e = make({.attack = 0.0f, .decay = 100.0f, .sustain = 32.0f});
    e.tick(1);
    float previous = e.level;
    int ticks = 0;
    // The level may never rise during decay nor undershoot the sustain of 32. More than ten ticks
    // shows decay byte 100 is not instant.
    while (e.state == Envelope::kDecay) {
        e.tick(1);
        ASSERT_LE(e.level, previous);
        ASSERT_GE(e.level, 32.0f);
        previous = e.level;
        ASSERT_LT(++ticks, 10000);
    }
    EXPECT_GT(ticks, 10);
    EXPECT_EQ(e.state, Envelope::kSustain);
}

TEST(EnvelopeTest, ReleaseZeroSilencesInTheFirstReleaseTick) {
    Envelope e = make({.attack = 0.0f, .release = 0.0f});
    e.tick(1);
    // Ticking with 0 closes the gate.
    e.tick(0);
    EXPECT_EQ(e.state, Envelope::kOff);
    EXPECT_EQ(e.level, 0.0f);
    EXPECT_EQ(e.output, 0.0f);
}

TEST(EnvelopeTest, NoteOffDuringAttackReleasesFromTheCurrentLevel) {
    Envelope e = make({.attack = 80.0f, .release = 100.0f, .gain = 64.0f});
    // Attack byte 80 needs about 2^7.5, some 180 ticks, so after 20 ticks the envelope is still
    // rising.
    for (int i = 0; i < 20; ++i) e.tick(1);
    ASSERT_EQ(e.state, Envelope::kAttack);
    const float before = e.level;
    e.tick(0);
    EXPECT_EQ(e.state, Envelope::kRelease);
    // The release factor multiplies the level in the same tick in which the gate closes.
    EXPECT_FLOAT_EQ(e.level, before * e.releaseFactor);
    EXPECT_FLOAT_EQ(e.output, e.level * 0.5f);
    EXPECT_LT(e.level, before);
}

TEST(EnvelopeTest, GateOnDuringReleaseAttacksFromWhereItWas) {
    Envelope e = make({.attack = 100.0f, .release = 120.0f});
    while (e.state != Envelope::kDecay) e.tick(1);
    for (int i = 0; i < 5; ++i) e.tick(0);
    const float released = e.level;
    e.tick(1);
    EXPECT_EQ(e.state, Envelope::kAttack);
    // The reopened gate adds one attack step to the released level rather than restarting the
    // attack from zero.
    EXPECT_FLOAT_EQ(e.level, released + e.attackStep);
}

TEST(EnvelopeTest, SustainSlopeRisesToTheCapOrFallsToSilence) {
    Envelope rising = make({.attack = 0.0f, .decay = 0.0f, .sustain = 100.0f, .slope = 127.0f});
    // Slope 127 lifts the level from 100 and stops it at the cap of 128 while the state stays at
    // sustain.
    for (int i = 0; i < 2000; ++i) rising.tick(1);
    EXPECT_EQ(rising.state, Envelope::kSustain);
    EXPECT_EQ(rising.level, 128.0f);

    Envelope falling = make({.attack = 0.0f, .decay = 0.0f, .sustain = 100.0f, .slope = 0.0f});
    int ticks = 0;
    // Slope 0 drains the level until the state turns off.
    while (falling.state != Envelope::kOff && ticks < 100000) {
        falling.tick(1);
        ++ticks;
    }
    EXPECT_EQ(falling.state, Envelope::kOff);
    EXPECT_EQ(falling.level, 0.0f);
}

TEST(EnvelopeTest, ZeroSustainEndsTheNoteWhileTheKeyIsHeld) {
    // With sustain 0, the decay runs down to silence and the envelope turns off while the gate is
    // still open.
    Envelope e = make({.attack = 0.0f, .decay = 90.0f, .sustain = 0.0f});
    int ticks = 0;
    do {
        e.tick(1);
        ++ticks;
    } while (e.state != Envelope::kOff && ticks < 100000);
    EXPECT_EQ(e.state, Envelope::kOff);
    EXPECT_EQ(e.output, 0.0f);
}

TEST(EnvelopeTest, OffWithTheGateClosedStaysSilent) {
    Envelope e = make({});
    e.level = 5.0f;  // a stale level from an earlier note
    // With the gate closed in the off state, a leftover level is cleared to zero.
    e.tick(0);
    EXPECT_EQ(e.state, Envelope::kOff);
    EXPECT_EQ(e.level, 0.0f);
}

}  // namespace
}  // namespace velmora
