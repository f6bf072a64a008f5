// The synthesizer at the edges of what a song can ask for: the lowest pitches on
// every oscillator waveform and every parameter a modulation route can reach,
// pushed to 0 and to 128, keep every recursion finite and bounded by itself;
// and when a value does turn non-finite (patch bytes beyond what a song may
// hold), the voice, strip or master chain holding it is reset and the rest of
// the song plays on.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "synth_fixture.h"

namespace velmora::test {
namespace {

namespace vp = voiceparam;
namespace cp = channelparam;

constexpr uint32_t kChunk = 4410;  // a tenth of a second

// What rendering a stretch of sound found.
struct Stretch {
    bool finite = true;
    float peak = 0.0f;
};

Stretch renderStretch(SynthFixture& f, double seconds) {
    Stretch s;
    const uint32_t chunks = static_cast<uint32_t>(seconds * 10.0 + 0.5);
    for (uint32_t c = 0; c < chunks; ++c) {
        for (float y : f.render(kChunk)) {
            if (!std::isfinite(y)) {
                s.finite = false;
                continue;
            }
            s.peak = std::max(s.peak, std::fabs(y));
        }
    }
    return s;
}

// Reverb, global delay and master compressor all on.
GlobalBytes busyGlobals() {
    GlobalBytes g;
    g.set(0, 110).set(1, 90).set(2, 20).set(3, 100);                        // reverb
    g.set(4, 110).set(5, 110).set(6, 40).set(7, 60).set(8, 50).set(9, 60);  // global delay
    g.set(11, 2).set(12, 100);                                              // tone filter
    g.set(13, 0);
    return g;
}

// Every unit of the voice and the strip switched on, with the filter cutoffs,
// the noise pitch and the delay time swept by the LFOs, so a lossless loop
// would be pumped rather than left to ring. The shapers saturate (voice) and
// clip (strip), or are filters: a state-variable high-pass (voice) and a
// ladder low-pass (strip).
PatchBuilder busyPatch(bool filterShapers) {
    PatchBuilder p;
    p.oscillator(0, 1, 100).oscillator(1, 2, 80).oscillator(2, 4, 60);
    p.voice(vp::kOscillator1 + vp::kOscillatorStride + 4, 32);
    p.voice(vp::kOscillator1 + 2 * vp::kOscillatorStride + 4, 110);
    p.voice(vp::kFilter1, 1).voice(vp::kFilter1 + 1, 90).voice(vp::kFilter1 + 2, 100);
    p.voice(vp::kFilter2, 6).voice(vp::kFilter2 + 1, 100).voice(vp::kFilter2 + 2, 90);
    p.voice(vp::kFilterRouting, 1);
    p.voice(vp::kShaper, filterShapers ? 7 : 1).voice(vp::kShaper + 1, 40);
    p.voice(vp::kShaper + 2, 100).voice(vp::kShaper + 3, filterShapers ? 110 : 64);
    p.ampEnvelope(0, 40, 100, 64, 40, 128).modEnvelope(10, 40, 60, 64, 40, 128);
    p.voice(vp::kLfo1, 1).voice(vp::kLfo1 + 3, 90).voice(vp::kLfo1 + 6, 40);
    p.voice(vp::kLfo2, 3).voice(vp::kLfo2 + 3, 100).voice(vp::kLfo2 + 5, 2);
    p.voice(vp::kLfo2 + 6, 30);
    p.route(10, 127, vp::kFilter1 + 1).route(11, 127, vp::kFilter2 + 1);
    p.route(11, 127, vp::kOscillator1 + 2 * vp::kOscillatorStride + 2);
    p.route(10, 100, cp::kFirstByte + cp::kDelay + 2);
    p.channel(cp::kOutputLevel, 100).channel(cp::kReverbSend, 80).channel(cp::kDelaySend, 80);
    p.channel(cp::kBassShelf, 64);
    p.channel(cp::kShaper, filterShapers ? 10 : 2).channel(cp::kShaper + 1, 40);
    p.channel(cp::kShaper + 2, 100).channel(cp::kShaper + 3, filterShapers ? 110 : 64);
    p.channel(cp::kDelay, 100).channel(cp::kDelay + 1, 110).channel(cp::kDelay + 2, 40);
    p.channel(cp::kDelay + 3, 60).channel(cp::kDelay + 4, 50).channel(cp::kDelay + 5, 30);
    p.channel(cp::kCompressor, 1).channel(cp::kCompressor + 3, 10);
    p.channel(cp::kCompressor + 4, 60).channel(cp::kCompressor + 5, 64);
    p.channel(cp::kCompressor + 6, 20).channel(cp::kCompressor + 7, 40);
    return p;
}

// Controller 1 at 127 through a route of amount 127 adds 125 to the byte set
// to 127 (128 after the clamp); amount 0 takes 127 away (0 after the clamp).
PatchBuilder pushedTo(PatchBuilder p, int destination, bool top) {
    if (top) p.bytes()[destination] = 127;
    return p.route(1, top ? 127 : 0, static_cast<uint8_t>(destination));
}

// The lowest and the highest note, held.
void playLowestAndHighest(SynthFixture& f) {
    f.send({0xB0, 1, 127, 0x90, 0, 127, 127, 127});
}

struct ExtremeCase {
    int destination;
    bool top;
    bool filterShapers;
};

std::string caseName(const ::testing::TestParamInfo<ExtremeCase>& info) {
    const ExtremeCase& c = info.param;
    return "Byte" + std::to_string(c.destination) + (c.top ? "At128" : "At0") +
           (c.filterShapers ? "FilterShapers" : "Saturation");
}

std::vector<ExtremeCase> everyRouteDestination() {
    std::vector<ExtremeCase> cases;
    for (bool filterShapers : {false, true}) {
        for (int d = 0; d < cp::kFirstByte + cp::kCount; ++d) {
            for (bool top : {false, true}) cases.push_back({d, top, filterShapers});
        }
    }
    return cases;
}

class SynthExtremes : public ::testing::TestWithParam<ExtremeCase> {};

// Ten seconds with everything on and one parameter at its extreme: no sample
// may be NaN or infinite, no reset may have been needed (the recursions stay
// stable by themselves) and the output stays within a loud but sane range.
TEST_P(SynthExtremes, StayFiniteAndBoundedForTenSeconds) {
    const ExtremeCase& c = GetParam();
    SynthFixture f({pushedTo(busyPatch(c.filterShapers), c.destination, c.top)});
    f.globals = busyGlobals();
    f.synth->setGlobals(f.globals.bytes.data());
    playLowestAndHighest(f);
    const Stretch s = renderStretch(f, 10.0);
    EXPECT_TRUE(s.finite);
    EXPECT_EQ(f.synth->nonFiniteResets().total(), 0u);
    EXPECT_LT(s.peak, 100.0f);
}

INSTANTIATE_TEST_SUITE_P(EveryRouteDestination, SynthExtremes,
                         ::testing::ValuesIn(everyRouteDestination()), caseName);

struct LowestPitchCase {
    uint8_t waveform;
    uint8_t width;
    bool multiply;
};

class SynthLowestPitch : public ::testing::TestWithParam<LowestPitchCase> {};

// Note 0 with transpose, coarse and fine tune at 0: an increment of a few
// hundred, below one unit of the phase fraction.
TEST_P(SynthLowestPitch, StaysFiniteForTenSecondsOnEveryWaveform) {
    const LowestPitchCase& c = GetParam();
    // Alone, or multiplying a sine of the same pitch (ring modulation).
    PatchBuilder p;
    p.voice(vp::kTranspose, 0);
    if (c.multiply) {
        p.oscillator(0, 3, 128).oscillator(1, c.waveform, 128);
        p.voice(vp::kOscillator1 + vp::kOscillatorStride + 1, 1);
    } else {
        p.oscillator(0, c.waveform, 128);
    }
    for (int n = 0; n < 2; ++n) {
        const int o = vp::kOscillator1 + n * vp::kOscillatorStride;
        p.voice(o + 2, 0).voice(o + 3, 0).voice(o + 4, c.width);
    }
    SynthFixture f({p});
    // The low note, then a second voice, its phases starting at 0 on the first
    // sample (the wrapped row of the averaged modes).
    f.send({0x90, 0, 127});
    const Stretch low = renderStretch(f, 5.0);
    f.send({0x90, 1, 127});
    const Stretch second = renderStretch(f, 5.0);
    EXPECT_TRUE(low.finite && second.finite);
    EXPECT_EQ(f.synth->nonFiniteResets().total(), 0u);
    EXPECT_LT(std::max(low.peak, second.peak), 4.0f);
}

std::vector<LowestPitchCase> everyWaveform() {
    std::vector<LowestPitchCase> cases;
    for (uint8_t waveform = 0; waveform < 8; ++waveform) {
        for (uint8_t width : {0, 1, 64, 127}) {
            for (bool multiply : {false, true}) cases.push_back({waveform, width, multiply});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryWaveform, SynthLowestPitch, ::testing::ValuesIn(everyWaveform()),
                         [](const ::testing::TestParamInfo<LowestPitchCase>& info) {
                             const LowestPitchCase& c = info.param;
                             return "Waveform" + std::to_string(c.waveform) + "Width" +
                                    std::to_string(c.width) + (c.multiply ? "Multiply" : "");
                         });

// Faults a song cannot hold (its bytes stop at 127) but the synthesizer's bank
// and globals can: each turns one voice, strip or the master chain non-finite
// within a block (a cutoff or coefficient far past the stable range), block
// after block while it lasts.
struct FaultCase {
    const char* name;
    PatchBuilder broken;  // channel 0's patch while the fault lasts
    GlobalBytes globals;  // the globals while the fault lasts
    uint32_t NonFiniteResets::*counted;
    // A voice or strip that goes non-finite within every block is silenced
    // with the block, before anything reaches the master: the output is the
    // same, bit for bit, as with channel 0 muted instead.
    bool silencedAlone;
};

// Channel 1's steady note and channel 0's patch: both send to the global delay
// (fed back not at all, and short, so its lines are rewritten within a second).
PatchBuilder goodPatch() {
    return PatchBuilder().channel(cp::kDelaySend, 100);
}

GlobalBytes goodGlobals() {
    return GlobalBytes().set(4, 110).set(6, 1).set(7, 2);
}

std::vector<FaultCase> faultCases() {
    return {
        {"VoiceMixGainIsNaN", goodPatch().voice(vp::kPan, 255), goodGlobals(),
         &NonFiniteResets::voices, true},
        {"VoiceFilterExplodes", goodPatch().voice(vp::kFilter1, 1).voice(vp::kFilter1 + 1, 255),
         goodGlobals(), &NonFiniteResets::voices, true},
        // The bit crusher turns the filter's NaN into a steady number.
        {"VoiceFilterExplodesBehindTheBitCrusher",
         goodPatch().voice(vp::kFilter1, 1).voice(vp::kFilter1 + 1, 255).voice(vp::kShaper, 3),
         goodGlobals(), &NonFiniteResets::voices, true},
        {"StripShaperFilterExplodes",
         goodPatch().channel(cp::kShaper, 5).channel(cp::kShaper + 2, 255), goodGlobals(),
         &NonFiniteResets::strips, true},
        {"MasterToneFilterExplodes", goodPatch(), goodGlobals().set(11, 255),
         &NonFiniteResets::master, false},
    };
}

double rmsOf(const std::vector<float>& x) {
    double sum = 0.0;
    for (float y : x) sum += static_cast<double>(y) * y;
    return std::sqrt(sum / static_cast<double>(x.size()));
}

class SynthNonFiniteReset : public ::testing::TestWithParam<FaultCase> {};

// A faulty render plays the broken patch and globals for 1.5 s beside a sane
// one (channel 0 muted, or the same patch with sane globals); then both change
// channel 0 to a sane patch with a new note and play 1.5 s more. Every sample
// stays finite, the resets are counted while the fault lasts and stop with it,
// and the faulty render ends up as loud as the sane one.
TEST_P(SynthNonFiniteReset, ClearsTheFaultAndPlaysOn) {
    const FaultCase& c = GetParam();
    constexpr uint8_t kGood = 0, kBroken = 1, kMuted = 2;
    const std::vector<PatchBuilder> bank = {goodPatch(), c.broken,
                                            goodPatch().channel(cp::kOutputLevel, 0)};
    SynthFixture faulty(bank, 44100, false);
    SynthFixture sane(bank, 44100, false);
    faulty.synth->setGlobals(c.globals.bytes.data());
    sane.synth->setGlobals(goodGlobals().bytes.data());
    faulty.send({0xC0, kBroken});
    sane.send({0xC0, c.silencedAlone ? kMuted : kBroken});
    for (SynthFixture* f : {&faulty, &sane}) f->send({0x90, 60, 100, 0x91, 67, 100});

    std::vector<float> out[2];
    auto renderBoth = [&](bool exact) {
        for (uint32_t i = 0; i < 15; ++i) {
            out[0] = faulty.render(kChunk);
            out[1] = sane.render(kChunk);
            for (float y : out[0]) {
                ASSERT_TRUE(std::isfinite(y)) << "chunk " << i;
            }
            if (exact) {
                ASSERT_EQ(out[0], out[1]) << "chunk " << i;
            }
        }
    };
    renderBoth(c.silencedAlone);
    const NonFiniteResets during = faulty.synth->nonFiniteResets();
    EXPECT_GE(during.*c.counted, 1u);
    EXPECT_EQ(during.total(), during.*c.counted);
    EXPECT_EQ(sane.synth->nonFiniteResets().total(), 0u);

    faulty.synth->setGlobals(goodGlobals().bytes.data());
    for (SynthFixture* f : {&faulty, &sane}) f->send({0x80, 60, 0, 0xC0, kGood, 0x90, 62, 100});
    renderBoth(false);
    EXPECT_EQ(faulty.synth->nonFiniteResets().total(), during.total());
    const double saneRms = rmsOf(out[1]);
    EXPECT_GT(saneRms, 0.05);
    EXPECT_NEAR(rmsOf(out[0]), saneRms, 0.05 * saneRms);
}

INSTANTIATE_TEST_SUITE_P(Faults, SynthNonFiniteReset, ::testing::ValuesIn(faultCases()),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace velmora::test
