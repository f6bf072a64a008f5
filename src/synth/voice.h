// One voice: three oscillators, two filters, shaper and DC blocker on the audio
// path; two envelopes and two LFOs at control rate; note, velocity, gate, a linear
// amplitude ramp across each block and a constant-power pan.
//
// The engine drives it per block: parameter pass (params.h) -> setup -> update ->
// render; at note on: parameter pass -> setup -> noteOn.
#pragma once

#include <cstdint>

#include "synth/dc_blocker.h"
#include "synth/envelope.h"
#include "synth/filter.h"
#include "synth/lfo.h"
#include "synth/oscillator.h"
#include "synth/shaper.h"

namespace velmora {

// Buffers a voice renders through, owned by the engine (each at least one block,
// i.e. up to 280 frames).
struct VoiceBuffers {
    float* voice = nullptr;          // the voice's mono signal (scratch)
    float* secondFilter = nullptr;   // filter 2 output in parallel routing (scratch)
    const float* auxBus1 = nullptr;  // interleaved stereo, read by oscillator mode 6
    const float* auxBus2 = nullptr;  // interleaved stereo, read by oscillator mode 7
};

struct Voice {
    // Noise seeds of the first, second and third oscillator.
    static constexpr uint32_t kNoiseSeeds[3] = {0xDEADBEEFu, 0xBAADF00Du, 0xD3ADC0DEu};

    int32_t note = 0;
    float velocity = 0.0f;       // 0..127
    int32_t gate = 0;            // 1 while the key is held
    float amplitude = 0.0f;      // gain applied to the voice signal
    float amplitudeStep = 0.0f;  // per-sample change within the current block
    float transpose = 0.0f;      // semitones
    int32_t filterRouting = 0;   // 0 filter 1 only, 2 parallel, other serial
    float panLeft = 0.0f;
    float panRight = 0.0f;
    float filter1Gain = 0.0f;  // parallel-routing mix
    float filter2Gain = 0.0f;
    int32_t restartMode = 0;  // 0 keep, 1 reset oscillator phases, 2 reset everything
    Oscillator oscillators[3];
    Filter filters[2];
    Envelope ampEnvelope;
    Envelope modEnvelope;
    Lfo lfo1;
    Lfo lfo2;
    Shaper shaper;
    DcBlocker dcBlocker;

    // Every unit to its start state; the LFO random states are drawn from lfo_seed.h.
    void reset();
    // The 59 voice parameters (floats 0..128) to coefficients; touches no state.
    void setup(const float* params);
    void noteOn(int32_t newNote, int32_t newVelocity);
    void release() { gate = 0; }
    // Ticks envelopes and LFOs and sets the amplitude ramp for the coming block.
    void update();
    // Renders n frames and adds them to the interleaved stereo channel buffer:
    // the three steps below in turn.
    void render(uint32_t n, const VoiceBuffers& buffers, float* channel);
    // The oscillators' sum into buffers.voice.
    void renderSources(uint32_t n, const VoiceBuffers& buffers);
    // Filter 1 and 2 as routed, in place on x; second is scratch for parallel routing.
    void filter(float* x, float* second, uint32_t n);
    // Shaper, DC blocker, then mix.
    void finish(float* x, uint32_t n, float* channel);
    // True when an oscillator plays an aux bus, which earlier channels of the
    // same block write: such a voice must render in its channel's turn.
    bool readsAuxBuses() const {
        for (const Oscillator& o : oscillators) {
            if ((o.waveform & 7) >= 6) return true;
        }
        return false;
    }
    // Amplitude ramp and pan, added to the channel buffer.
    void mix(const float* x, uint32_t n, float* channel);
    // True when a recursion or a mix gain holds a NaN or an infinity. Once per
    // block is enough: a NaN stays in every recursion it reaches, and a
    // non-finite sample anywhere in a block reaches the DC blocker, the last
    // recursion before the mix. Only the bit crusher can hide one on the way
    // (it turns NaN into a number): behind it the states before it are read too.
    bool hasNonFiniteState() const;
    // Ends the voice at once with every audio recursion cleared; the LFOs keep
    // their random states, so no seed is drawn.
    void silence();
};

// Mixes count voices' signals x[k] into the channel buffer as their mix calls one
// after another would, to the bit, in one walk: each voice's amplitude ramp is a
// recursion of its own, so the voices' ramps overlap in the CPU.
void mixVoices(Voice* const* voices, const float* const* x, int count, uint32_t n, float* channel);

}  // namespace velmora
