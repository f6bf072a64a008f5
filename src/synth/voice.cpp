// Voice life cycle: reset, setup, note on, block update and render.
#include "synth/voice.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "synth/dsp.h"
#include "dsp/finite.h"
#include "synth/lfo_seed.h"
#include "synth/patch.h"

namespace velmora {

// Clears a voice for a new owner: oscillators restart from their fixed noise seeds, both envelopes
// go to off with their levels kept, and each LFO draws a fresh random seed; gate, note and
// amplitude are left as they are.
void Voice::reset() {
    for (int i = 0; i < 3; ++i) oscillators[i].reset(kNoiseSeeds[i]);
    ampEnvelope.state = Envelope::kOff;
    modEnvelope.state = Envelope::kOff;
    filters[0].reset();
    filters[1].reset();
    for (Lfo* lfo : {&lfo1, &lfo2}) {
        lfo->phase = 0;
        lfo->lastPhase = 0;
        lfo->randomState = drawLfoSeed();
    }
    shaper.reset();
    dcBlocker.reset();
}

void Voice::setup(const float* p) {
    using namespace voiceparam;
    transpose = p[kTranspose] - 64.0f;
    for (Oscillator& o : oscillators) o.note = static_cast<float>(note) + transpose;
    filterRouting = dsp::roundToInt(p[kFilterRouting]);
    restartMode = dsp::roundToInt(p[kRestartMode]);
    // Equal-power pan with left² + right² = 1: pan 64 gives x = 0.5 and both gains ≈ 0.707, pan 0
    // gives left 1 and right 0.
    const float x = p[kPan] / 128.0f;
    panLeft = std::sqrt(1.0f - x);
    panRight = std::sqrt(x);
    // Balance dims the filter it points away from: byte 96 gives u = 0.5, so filter 1 plays at 0.5
    // and filter 2 at 1; byte 32 gives filter 1 at 1 and filter 2 at 0.5.
    const float u = (p[kFilterBalance] - 64.0f) / 64.0f;
    if (dsp::roundToInt(p[kFilterBalance] - 64.0f) >= 0) {
        filter1Gain = 1.0f - u;
        filter2Gain = 1.0f;
    } else {
        filter1Gain = 1.0f;
        filter2Gain = 1.0f + u;
    }
    for (int i = 0; i < 3; ++i) {
        const float* o = p + kOscillator1 + i * kOscillatorStride;
        oscillators[i].setup(o[0], o[1], o[2], o[3], o[4], o[5]);
    }
    for (auto [envelope, first] :
         {std::pair{&ampEnvelope, kAmpEnvelope}, std::pair{&modEnvelope, kModEnvelope}}) {
        const float* e = p + first;
        envelope->setup(e[0], e[1], e[2], e[3], e[4], e[5]);
    }
    filters[0].setup(p[kFilter1], p[kFilter1 + 1], p[kFilter1 + 2]);
    filters[1].setup(p[kFilter2], p[kFilter2 + 1], p[kFilter2 + 2]);
    for (auto [lfo, first] : {std::pair{&lfo1, kLfo1}, std::pair{&lfo2, kLfo2}}) {
        const float* l = p + first;
        lfo->setup(l[0], l[1], l[2], l[3], l[4], l[5], l[6]);
    }
    shaper.setup(p[kShaper], p[kShaper + 1], p[kShaper + 2], p[kShaper + 3]);
}

void Voice::noteOn(int32_t newNote, int32_t newVelocity) {
    note = newNote;
    for (Oscillator& o : oscillators) o.note = static_cast<float>(note) + transpose;
    velocity = static_cast<float>(newVelocity);
    gate = 1;
    // Levels stay: a stolen or retriggered voice rises from where it was.
    ampEnvelope.state = Envelope::kAttack;
    modEnvelope.state = Envelope::kAttack;
    // Restart mode 0 keeps oscillator phases, 1 zeroes them, and 2 also clears levels, filters and
    // shaper for a restart from silence.
    if (restartMode != 0) {
        for (Oscillator& o : oscillators) o.phase = 0;
    }
    if (restartMode == 2) {
        ampEnvelope.level = 0.0f;
        modEnvelope.level = 0.0f;
        amplitude = 0.0f;
        for (int i = 0; i < 3; ++i) oscillators[i].reset(kNoiseSeeds[i]);
        filters[0].reset();
        filters[1].reset();
        shaper.reset();
    }
    // Pitch is recomputed only after note and transpose are both final.
    for (Oscillator& o : oscillators) o.updatePitch();
    for (Lfo* lfo : {&lfo1, &lfo2}) {
        if (lfo->keySync != 0) lfo->keySyncRestart();
    }
    dcBlocker.reset();
}

void Voice::update() {
    ampEnvelope.tick(gate);
    modEnvelope.tick(gate);
    lfo1.tick();
    lfo2.tick();
    // The block reciprocal stands for the division by the block length.
    amplitudeStep = (ampEnvelope.output / 128.0f - amplitude) * dsp::gRate.blockReciprocal;
}

void Voice::render(uint32_t n, const VoiceBuffers& buffers, float* channel) {
    renderSources(n, buffers);
    filter(buffers.voice, buffers.secondFilter, n);
    finish(buffers.voice, n, channel);
}

void Voice::renderSources(uint32_t n, const VoiceBuffers& buffers) {
    float* x = buffers.voice;
    for (uint32_t i = 0; i < n; ++i) x[i] = 0.0f;
    for (Oscillator& o : oscillators) o.render(x, n, buffers.auxBus1, buffers.auxBus2);
}

void Voice::filter(float* x, float* second, uint32_t n) {
    // Parallel routing: filter 2 must read x into second before filter 1 overwrites x in place,
    // then the two are mixed with the balance gains.
    if (filterRouting == 2) {
        filters[1].process(x, second, n);
        filters[0].process(x, x, n);
        for (uint32_t i = 0; i < n; ++i) x[i] = x[i] * filter1Gain + second[i] * filter2Gain;
    } else if (filterRouting == 0) {
        filters[0].process(x, x, n);
    } else {
        filters[0].process(x, x, n);
        filters[1].process(x, x, n);
    }
}

void Voice::finish(float* x, uint32_t n, float* channel) {
    shaper.processMono(x, n);
    dcBlocker.process(x, n);
    mix(x, n, channel);
}

void Voice::mix(const float* x, uint32_t n, float* channel) {
    // Every frame adds 2^-18 to both sides, even at amplitude 0, keeping the
    // channel's effects out of denormals.
    float gain = amplitude;
    for (uint32_t i = 0; i < n; ++i) {
        const float s = x[i] * gain;
        gain += amplitudeStep;
        channel[2 * i] += s * panLeft + dsp::kAntiDenormal;
        channel[2 * i + 1] += s * panRight + dsp::kAntiDenormal;
    }
    // The ramped gain is stored so the next block continues from where this one ended.
    amplitude = gain;
}

bool Voice::hasNonFiniteState() const {
    if (!allFinite({dcBlocker.previousInput, dcBlocker.previousOutput, amplitude, amplitudeStep,
                    panLeft, panRight})) {
        return true;
    }
    // Oscillator noise states and filter states are checked only when the shaper's low four type
    // bits select the bit crusher.
    if ((shaper.type & 15) != kBitCrusher) return false;
    const Oscillator* o = oscillators;
    return !allFinite({o[0].noiseLow, o[0].noiseBand, o[1].noiseLow, o[1].noiseBand, o[2].noiseLow,
                       o[2].noiseBand}) ||
           !filters[0].stateIsFinite() || !filters[1].stateIsFinite();
}

// Unlike reset, this zeroes gate, envelope levels and outputs and the amplitude ramp, so the voice
// falls silent at once; the LFOs are left untouched.
void Voice::silence() {
    gate = 0;
    for (Envelope* envelope : {&ampEnvelope, &modEnvelope}) {
        envelope->state = Envelope::kOff;
        envelope->level = 0.0f;
        envelope->output = 0.0f;
    }
    amplitude = 0.0f;
    amplitudeStep = 0.0f;
    for (int i = 0; i < 3; ++i) oscillators[i].reset(kNoiseSeeds[i]);
    filters[0].reset();
    filters[1].reset();
    shaper.reset();
    dcBlocker.reset();
}

namespace {

template <int kCount>
void mixSome(Voice* const* voices, const float* const* x, uint32_t n, float* channel) {
    float gain[kCount], step[kCount], left[kCount], right[kCount];
    for (int k = 0; k < kCount; ++k) {
        gain[k] = voices[k]->amplitude;
        step[k] = voices[k]->amplitudeStep;
        left[k] = voices[k]->panLeft;
        right[k] = voices[k]->panRight;
    }
    for (uint32_t i = 0; i < n; ++i) {
        float l = channel[2 * i];
        float r = channel[2 * i + 1];
        for (int k = 0; k < kCount; ++k) {
            const float s = x[k][i] * gain[k];
            gain[k] += step[k];
            l += s * left[k] + dsp::kAntiDenormal;
            r += s * right[k] + dsp::kAntiDenormal;
        }
        channel[2 * i] = l;
        channel[2 * i + 1] = r;
    }
    for (int k = 0; k < kCount; ++k) voices[k]->amplitude = gain[k];
}

}  // namespace

// Mixes count prepared voice signals in groups of four, with a last group of one to three: seven
// voices go as four, then three; a count of zero mixes nothing.
void mixVoices(Voice* const* voices, const float* const* x, int count, uint32_t n, float* channel) {
    for (int k = 0; k < count;) {
        switch (count - k) {
            case 1:
                mixSome<1>(voices + k, x + k, n, channel);
                k += 1;
                break;
            case 2:
                mixSome<2>(voices + k, x + k, n, channel);
                k += 2;
                break;
            case 3:
                mixSome<3>(voices + k, x + k, n, channel);
                k += 3;
                break;
            default:
                mixSome<4>(voices + k, x + k, n, channel);
                k += 4;
                break;
        }
    }
}

}  // namespace velmora
