// Voice: setup, note on with the restart modes, block update and render (pitch,
// filter routing, pan, the per-frame offset, the amplitude ramp).
#include "synth/voice.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <vector>

#include "signal_measure.h"
#include "synth/dsp.h"
#include "synth/lfo_seed.h"
#include "synth/patch.h"

namespace velmora {
namespace {

using Params = std::array<float, voiceparam::kCount>;
// Every rendered frame carries this constant on both channels, even with no note playing. side()
// subtracts it so that measurements see only the voice's own signal.
constexpr float kOffset = 1.0f / 262144.0f;

// A falling saw on oscillator 1, filters and shaper off, instant full envelopes.
Params basicParams() {
    // Zero-initialised, so every parameter not set below is 0. That includes the filter modes,
    // routing, shaper type, restart mode and the envelope times.
    Params p{};
    p[voiceparam::kPan] = 64.0f;
    p[voiceparam::kTranspose] = 64.0f;
    for (int i = 0; i < 3; ++i) {
        float* o = p.data() + voiceparam::kOscillator1 + i * voiceparam::kOscillatorStride;
        // Only oscillator 1 sounds. Waveform 0 on the other two keeps them silent, as the
        // amplitude-ramp test relies on.
        o[0] = i == 0 ? 1.0f : 0.0f;  // mode
        o[2] = 64.0f;                 // coarse
        o[3] = 64.0f;                 // fine
        o[4] = 0.0f;                  // width
        o[5] = 128.0f;                // level
    }
    p[voiceparam::kFilter1 + 1] = 64.0f;
    p[voiceparam::kFilter2 + 1] = 64.0f;
    p[voiceparam::kFilterBalance] = 64.0f;
    p[voiceparam::kShaper + 1] = 32.0f;
    for (int first : {voiceparam::kAmpEnvelope, voiceparam::kModEnvelope}) {
        // With the attack and decay bytes left at 0, a sustain of 128 and a gain of 128 make both
        // envelopes reach full level at once.
        p[first + 2] = 128.0f;  // sustain
        p[first + 3] = 64.0f;   // flat slope
        p[first + 5] = 128.0f;  // gain
    }
    return p;
}

// Each test starts from a 44100 Hz sample rate and LFO seed 1, so the random LFO states that
// reset() draws are the same on every run.
class VoiceTest : public ::testing::Test {
protected:
    // Scratch buffers handed to render() through VoiceBuffers, sized for the longest block dsp
    // allows.
    std::vector<float> voiceBuffer = std::vector<float>(dsp::kMaxBlockLength);
    std::vector<float> secondBuffer = std::vector<float>(dsp::kMaxBlockLength);

    void SetUp() override {
        dsp::setSampleRate(44100);
        setLfoSeed(1);
    }

    // reset() must come before setup(): setup only rewrites coefficients and leaves phases, filter
    // memory and envelopes as they are.
    static Voice make(const Params& p) {
        Voice v;
        v.reset();
        v.setup(p.data());
        return v;
    }

    // Blocks of update + render; returns the interleaved stereo channel signal.
    std::vector<float> play(Voice& v, int blocks) {
        // 128 frames per block, two interleaved floats per frame. The buffer starts at zero
        // because render adds into the channel; the parallel-routing test subtracts one kOffset
        // for that reason.
        std::vector<float> channel(2 * 128 * blocks, 0.0f);
        // Both aux buses are null, because no oscillator in basicParams reads them.
        VoiceBuffers buffers{voiceBuffer.data(), secondBuffer.data(), nullptr, nullptr};
        for (int b = 0; b < blocks; ++b) {
            v.update();
            v.render(128, buffers, channel.data() + 2 * 128 * b);
        }
        return channel;
    }

    // which is 0 for left and 1 for right; the per-frame offset is removed from each sample.
    static std::vector<float> side(const std::vector<float>& stereo, int which) {
        std::vector<float> x(stereo.size() / 2);
        for (size_t i = 0; i < x.size(); ++i) x[i] = stereo[2 * i + which] - kOffset;
        return x;
    }
};

// Transpose byte 64 is neutral, and 76 raises the note by 12 semitones. Note 60 at 76 must
// therefore match note 72 at 64, giving 2 × 130.81 ≈ 261.63 Hz. 345 blocks of 128 frames are 44160
// frames, just over a second.
TEST_F(VoiceTest, PlaysTheNoteAtItsPitchWithTranspose) {
    struct Case {
        float transpose;
        int note;
        double hz;
    };
    for (const Case c :
         {Case{64.0f, 72, 261.63}, Case{64.0f, 60, 130.81}, Case{76.0f, 60, 261.63}}) {
        Params p = basicParams();
        p[voiceparam::kTranspose] = c.transpose;
        p[voiceparam::kFilter1] = 1.0f;  // a low-pass, as a typical patch
        p[voiceparam::kFilter1 + 1] = 100.0f;
        Voice v = make(p);
        v.noteOn(c.note, 100);
        const std::vector<float> left = side(play(v, 345), 0);
        EXPECT_NEAR(test::zeroCrossingFrequency(left), c.hz, 0.05) << c.note;
    }
}

// No noteOn, so the amplitude stays 0, yet every sample of both channels must equal kOffset
// exactly.
TEST_F(VoiceTest, EveryFrameAddsTheOffsetEvenWhenSilent) {
    Voice v = make(basicParams());  // no note: amplitude 0
    const std::vector<float> channel = play(v, 2);
    for (float s : channel) ASSERT_EQ(s, kOffset);
}

// Pan 0 is fully left and 128 fully right. At 64 both gains are 1/√2, so left² + right² = 1 in all
// three cases. The RMS check then requires each side's share of the total to equal its gain.
TEST_F(VoiceTest, PanBytesSplitThePower) {
    struct Case {
        float pan, left, right;
    };
    for (const Case c : {Case{0.0f, 1.0f, 0.0f}, Case{64.0f, 0.70710677f, 0.70710677f},
                         Case{128.0f, 0.0f, 1.0f}}) {
        Params p = basicParams();
        p[voiceparam::kPan] = c.pan;
        Voice v = make(p);
        EXPECT_EQ(v.panLeft, c.left);
        EXPECT_EQ(v.panRight, c.right);
        v.noteOn(60, 100);
        const std::vector<float> stereo = play(v, 20);
        const std::vector<float> l = side(stereo, 0), r = side(stereo, 1);
        const double rmsLeft = test::rms(l.data(), l.size());
        const double rmsRight = test::rms(r.data(), r.size());
        const double total = std::hypot(rmsLeft, rmsRight);
        EXPECT_GT(total, 0.1);
        EXPECT_NEAR(rmsLeft, total * c.left, 1e-6) << c.pan;
        EXPECT_NEAR(rmsRight, total * c.right, 1e-6) << c.pan;
    }
}

// Gain byte 64 of 128 sets the target to 0.5. The ramp reaches it over one 128-frame block, so the
// step is 0.5 / 128 = 0.00390625 per frame.
TEST_F(VoiceTest, AmplitudeRampsLinearlyToTheEnvelopeAcrossTheBlock) {
    Params p = basicParams();
    p[voiceparam::kAmpEnvelope + 5] = 64.0f;  // gain one half
    Voice v = make(p);
    v.noteOn(60, 100);
    v.update();
    EXPECT_FLOAT_EQ(v.amplitudeStep, 0.5f / 128.0f);
    // A constant 1 through the ramp: the DC blocker's first output is the input.
    std::vector<float> channel(2 * 128, 0.0f);
    // Waveform 0 silences all three oscillators. The amplitude must still ramp all the way to 0.5
    // during the render.
    v.oscillators[0].waveform = 0;
    v.oscillators[1].waveform = 0;
    v.oscillators[2].waveform = 0;
    VoiceBuffers buffers{voiceBuffer.data(), secondBuffer.data(), nullptr, nullptr};
    v.render(128, buffers, channel.data());
    EXPECT_NEAR(v.amplitude, 0.5f, 1e-6f);
    for (float s : channel) EXPECT_EQ(s, kOffset);  // silent oscillators, only the offset
}

TEST_F(VoiceTest, RampShapesARenderedBlock) {
    Params p = basicParams();
    Voice v = make(p);
    v.noteOn(60, 100);
    v.update();
    // Replace the oscillators by a constant 1: an aux bus oscillator reading 0.5 + 0.5
    // at a level that cancels its 0.6.
    v.oscillators[0].waveform = 6;
    v.oscillators[0].level = 1.0f / 0.6f;
    std::vector<float> bus(2 * 128, 0.5f);
    std::vector<float> channel(2 * 128, 0.0f);
    VoiceBuffers buffers{voiceBuffer.data(), secondBuffer.data(), bus.data(), nullptr};
    v.render(128, buffers, channel.data());
    // The first frames rise linearly (the DC blocker has barely moved yet).
    const float step = v.amplitudeStep * v.panLeft;
    for (int i = 1; i < 8; ++i) {
        EXPECT_NEAR(channel[2 * i] - channel[2 * (i - 1)], step, step * 0.05f) << i;
    }
}

// Counts 5 and 6 need more than one walk. One step is negative and amplitudes are compared
// afterwards, so the ramp state must advance identically too. Both outputs start at 0.25, which
// checks that mixing adds rather than overwrites.
TEST_F(VoiceTest, MixingVoicesInOneWalkAddsExactlyAsOneAfterAnother) {
    // Up to six voices (a walk takes four at most), each with its own ramp and pan.
    constexpr uint32_t kFrames = 100;
    for (int count = 1; count <= 6; ++count) {
        std::vector<Voice> together(count), inTurn(count);
        std::vector<std::vector<float>> signals(count, std::vector<float>(kFrames));
        std::vector<Voice*> pointers(count);
        std::vector<const float*> x(count);
        for (int k = 0; k < count; ++k) {
            Voice& v = together[k];
            v.amplitude = 0.1f * static_cast<float>(k + 1);
            v.amplitudeStep = 0.0013f * static_cast<float>(k) - 0.002f;
            v.panLeft = 0.3f + 0.1f * static_cast<float>(k);
            v.panRight = 0.9f - 0.1f * static_cast<float>(k);
            inTurn[k] = v;
            for (uint32_t i = 0; i < kFrames; ++i) {
                signals[k][i] = std::sin(0.07f * static_cast<float>(i * (k + 2)));
            }
            pointers[k] = &together[k];
            x[k] = signals[k].data();
        }
        std::vector<float> a(2 * kFrames, 0.25f), b(2 * kFrames, 0.25f);
        mixVoices(pointers.data(), x.data(), count, kFrames, a.data());
        for (int k = 0; k < count; ++k) inTurn[k].mix(signals[k].data(), kFrames, b.data());
        for (uint32_t i = 0; i < 2 * kFrames; ++i) {
            ASSERT_EQ(std::bit_cast<uint32_t>(a[i]), std::bit_cast<uint32_t>(b[i]))
                << count << " voices, sample " << i;
        }
        for (int k = 0; k < count; ++k) EXPECT_EQ(together[k].amplitude, inTurn[k].amplitude);
    }
}

TEST_F(VoiceTest, ReleaseZeroEndsTheEnvelopeInTheNextBlock) {
    Voice v = make(basicParams());
    v.noteOn(60, 100);
    v.update();
    // A zero attack time finishes the attack within the first update.
    EXPECT_EQ(v.ampEnvelope.state, Envelope::kDecay);
    v.release();
    v.update();
    EXPECT_EQ(v.ampEnvelope.state, Envelope::kOff);
    // After the release, the ramp falls from the current amplitude to 0 across exactly one
    // 128-frame block.
    EXPECT_EQ(v.amplitudeStep, -v.amplitude / 128.0f);
}

// Mode 0 keeps all state, mode 1 resets only the oscillator phases, and mode 2 also resets the
// noise seeds, envelope levels and filter memory. In every mode, noteOn restarts the attack, sets
// note, velocity and gate, and clears the DC blocker's output.
TEST_F(VoiceTest, RestartModeDecidesWhatANoteOnResets) {
    struct Case {
        float mode;
        bool phasesReset, levelsReset;
    };
    for (const Case c :
         {Case{0.0f, false, false}, Case{1.0f, true, false}, Case{2.0f, true, true}}) {
        Params p = basicParams();
        p[voiceparam::kRestartMode] = c.mode;
        // Noise on oscillator 2 moves its seed, and a ladder on filter 1 leaves b4 non-zero, so
        // each reset below is observable.
        p[voiceparam::kOscillator1 + voiceparam::kOscillatorStride] = 4.0f;  // noise on osc 2
        p[voiceparam::kFilter1] = 6.0f;
        Voice v = make(p);
        v.noteOn(60, 100);
        play(v, 3);
        const uint32_t phase = v.oscillators[0].phase;
        const uint32_t seed = v.oscillators[1].noiseSeed;
        const float level = v.ampEnvelope.level;
        const float b4 = v.filters[0].b4;
        // These preconditions make sure there is state for the second noteOn to keep or clear;
        // otherwise a reset could not be told apart from a keep.
        ASSERT_NE(phase, 0u);
        ASSERT_NE(seed, Voice::kNoiseSeeds[1]);
        ASSERT_GT(level, 0.0f);
        ASSERT_NE(b4, 0.0f);
        // setup() before the second noteOn leaves the state untouched (see the next test), so any
        // change comes from noteOn alone.
        v.setup(p.data());
        v.noteOn(64, 90);
        EXPECT_EQ(v.oscillators[0].phase, c.phasesReset ? 0u : phase) << c.mode;
        EXPECT_EQ(v.oscillators[1].noiseSeed, c.levelsReset ? Voice::kNoiseSeeds[1] : seed);
        EXPECT_EQ(v.ampEnvelope.level, c.levelsReset ? 0.0f : level) << c.mode;
        EXPECT_EQ(v.filters[0].b4, c.levelsReset ? 0.0f : b4) << c.mode;
        EXPECT_EQ(v.ampEnvelope.state, Envelope::kAttack);
        EXPECT_EQ(v.note, 64);
        EXPECT_EQ(v.velocity, 90.0f);
        EXPECT_EQ(v.gate, 1);
        EXPECT_EQ(v.dcBlocker.previousOutput, 0.0f);
    }
}

// Filter mode and waveform change, while phase, filter memory, envelope, LFO phase, ramp amplitude
// and DC blocker memory must survive the setup.
TEST_F(VoiceTest, SetupRewritesCoefficientsOnly) {
    Params p = basicParams();
    p[voiceparam::kFilter1] = 2.0f;
    p[voiceparam::kLfo1 + 3] = 100.0f;
    Voice v = make(p);
    v.noteOn(60, 100);
    play(v, 4);
    const Voice before = v;
    Params other = basicParams();
    other[voiceparam::kFilter1] = 7.0f;
    other[voiceparam::kOscillator1] = 3.0f;
    v.setup(other.data());
    EXPECT_EQ(v.oscillators[0].phase, before.oscillators[0].phase);
    EXPECT_EQ(v.filters[0].low, before.filters[0].low);
    EXPECT_EQ(v.filters[0].band, before.filters[0].band);
    EXPECT_EQ(v.ampEnvelope.level, before.ampEnvelope.level);
    EXPECT_EQ(v.ampEnvelope.state, before.ampEnvelope.state);
    EXPECT_EQ(v.lfo1.phase, before.lfo1.phase);
    EXPECT_EQ(v.amplitude, before.amplitude);
    EXPECT_EQ(v.dcBlocker.previousInput, before.dcBlocker.previousInput);
    EXPECT_EQ(v.oscillators[0].waveform, 3);
    EXPECT_EQ(v.filters[0].mode, 7);
}

// Mode 1 uses cutoff byte 70 and resonance byte 90; mode 3 uses 100 and 10. Outputs are compared
// exactly, so a routing that skips a filter must produce identical bits.
TEST_F(VoiceTest, FilterRoutingPicksWhichFiltersRunAndHow) {
    // Filter settings: a resonant low-pass and a high-pass.
    auto params = [](float routing, float balance, float f1, float f2) {
        Params p = basicParams();
        p[voiceparam::kOscillator1 + 4] = 40.0f;
        p[voiceparam::kFilterRouting] = routing;
        p[voiceparam::kFilterBalance] = balance;
        p[voiceparam::kFilter1] = f1;
        p[voiceparam::kFilter1 + 1] = f1 == 1.0f ? 70.0f : 100.0f;
        p[voiceparam::kFilter1 + 2] = f1 == 1.0f ? 90.0f : 10.0f;
        p[voiceparam::kFilter2] = f2;
        p[voiceparam::kFilter2 + 1] = f2 == 1.0f ? 70.0f : 100.0f;
        p[voiceparam::kFilter2 + 2] = f2 == 1.0f ? 90.0f : 10.0f;
        return p;
    };
    auto render = [this](const Params& p) {
        Voice v = make(p);
        v.noteOn(57, 100);
        return play(v, 8);
    };
    const std::vector<float> lowOnly = render(params(0.0f, 64.0f, 1.0f, 3.0f));
    const std::vector<float> highOnly = render(params(0.0f, 64.0f, 3.0f, 1.0f));
    // Routing 0 never runs filter 2.
    EXPECT_EQ(render(params(0.0f, 64.0f, 1.0f, 6.0f)), lowOnly);
    // Parallel: balance 0 keeps filter 1 only, 128 filter 2 only.
    EXPECT_EQ(render(params(2.0f, 0.0f, 1.0f, 3.0f)), lowOnly);
    EXPECT_EQ(render(params(2.0f, 128.0f, 1.0f, 3.0f)), highOnly);
    // Parallel at balance 64 mixes both at full gain; serial chains them (and linear
    // filters in either order agree).
    const std::vector<float> parallel = render(params(2.0f, 64.0f, 1.0f, 3.0f));
    const std::vector<float> serial = render(params(1.0f, 64.0f, 1.0f, 3.0f));
    const std::vector<float> swapped = render(params(5.0f, 64.0f, 3.0f, 1.0f));
    float sumDiff = 0.0f, serialDiff = 0.0f, serialMax = 0.0f;
    for (size_t i = 0; i < serial.size(); ++i) {
        // Each separate render carries one kOffset, but the parallel render carries only one in
        // total, so one is subtracted from the sum.
        sumDiff = std::max(sumDiff, std::fabs(parallel[i] - (lowOnly[i] + highOnly[i] - kOffset)));
        serialDiff = std::max(serialDiff, std::fabs(serial[i] - swapped[i]));
        serialMax = std::max(serialMax, std::fabs(serial[i] - lowOnly[i]));
    }
    EXPECT_LT(sumDiff, 1e-4);
    EXPECT_LT(serialDiff, 1e-3);
    // Without this check, serial routing that silently skipped filter 2 would still pass the
    // comparison against the swapped order.
    EXPECT_GT(serialMax, 0.05);  // filter 2 really ran
}

TEST_F(VoiceTest, ShaperRunsAfterTheFiltersAndBeforeTheDcBlocker) {
    // No oscillator: the clip's bias alone makes a constant 0.5 after the filters,
    // which the DC blocker then turns into a decaying step.
    Params p = basicParams();
    p[voiceparam::kOscillator1] = 0.0f;
    p[voiceparam::kFilter1] = 3.0f;  // a high-pass before the shaper would not stop it
    p[voiceparam::kShaper] = 2.0f;
    p[voiceparam::kShaper + 2] = 128.0f;
    p[voiceparam::kShaper + 3] = 96.0f;
    p[voiceparam::kPan] = 128.0f;
    Voice v = make(p);
    v.noteOn(60, 100);
    v.update();
    // Pinning the amplitude at 1 with no step keeps the ramp from scaling the samples. The output
    // is then the shaper's constant as seen through the DC blocker.
    v.amplitude = 1.0f;
    v.amplitudeStep = 0.0f;
    std::vector<float> channel(2 * 128, 0.0f);
    VoiceBuffers buffers{voiceBuffer.data(), secondBuffer.data(), nullptr, nullptr};
    v.render(128, buffers, channel.data());
    const float pole = dsp::gRate.dcPole;
    EXPECT_NEAR(channel[1] - kOffset, 0.5f, 1e-4f);
    // The DC blocker passes the first sample whole, then shrinks the step by its pole each frame:
    // 0.5 × pole¹²⁷ at frame 127.
    EXPECT_NEAR(channel[2 * 127 + 1] - kOffset, 0.5f * std::pow(pole, 127.0f), 1e-4f);
    // Pan 128 gives the left channel gain 0, so only the offset remains there.
    for (int i = 0; i < 128; ++i) EXPECT_EQ(channel[2 * i], kOffset);  // panned right
}

TEST_F(VoiceTest, KeySyncedRandomLfoDrawsAfterEveryNoteOn) {
    Params p = basicParams();
    p[voiceparam::kLfo1] = 4.0f;
    p[voiceparam::kLfo1 + 1] = 1.0f;
    p[voiceparam::kLfo1 + 6] = 128.0f;
    Voice v = make(p);
    std::vector<float> drawn;
    for (int note = 0; note < 4; ++note) {
        // setup() then noteOn, as for each new note. The two updates check that the drawn value is
        // held across blocks until the next note.
        v.setup(p.data());
        v.noteOn(60 + note, 100);
        v.update();
        drawn.push_back(v.lfo1.output);
        v.update();
        EXPECT_EQ(v.lfo1.output, drawn.back());  // held within the cycle
    }
    for (size_t i = 1; i < drawn.size(); ++i) EXPECT_NE(drawn[i], drawn[i - 1]);
}

TEST_F(VoiceTest, ResetWithAFixedSeedIsReproducible) {
    // Reseeding before each reset must give both voices the same random LFO states. The two LFOs
    // still differ from each other, noise seeds come from kNoiseSeeds by oscillator index, and the
    // amplitude envelope is off until a note arrives.
    setLfoSeed(77);
    Voice a;
    a.reset();
    setLfoSeed(77);
    Voice b;
    b.reset();
    EXPECT_EQ(a.lfo1.randomState, b.lfo1.randomState);
    EXPECT_EQ(a.lfo2.randomState, b.lfo2.randomState);
    EXPECT_NE(a.lfo1.randomState, a.lfo2.randomState);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(a.oscillators[i].noiseSeed, Voice::kNoiseSeeds[i]);
    EXPECT_EQ(a.ampEnvelope.state, Envelope::kOff);
}

}  // namespace
}  // namespace velmora
