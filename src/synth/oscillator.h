// One voice oscillator: off, triangle-to-saw, pulse, sine, resonant filtered noise,
// phase-modulated sine and the two auxiliary-bus inputs.
//
// The triangle and pulse are band-limited by averaging: each sample is the exact
// mean of the ideal waveform over the phase covered since the previous sample, so
// per sample only three flags (previous phase below the width, wrapped, current
// phase below the width) pick one short closed formula. The rows that divide by
// the step or the width divide by no less than the smallest fraction the phase
// bits give, so a note far below hearing still averages to finite values.
#pragma once

#include <cstdint>

#include "dsp/exact_math.h"

namespace velmora {

struct Oscillator {
    int32_t waveform = 0;      // int(waveform byte); the mode is its value AND 7
    int32_t flags = 0;         // bit 0: multiply the signal so far instead of add/replace
    uint32_t phase = 0;        // a full cycle is 2^32
    int32_t increment = 0;     // phase step per sample
    uint32_t width = 0;        // peak position (mode 1) or pulse width (mode 2) as a phase
    float noiseCutoff = 0.0f;  // F of the noise filter (mode 4)
    float noiseDamping = 0.0f;
    uint32_t noiseSeed = 0;
    float level = 0.0f;  // output gain L
    float noiseLow = 0.0f;
    float noiseBand = 0.0f;
    float note = 0.0f;         // the voice's note plus transpose, semitones
    float pitchOffset = 0.0f;  // coarse and fine tune, semitones
    exact::Exp2Memo pitchMemo, cutoffMemo;

    // Phase and noise state to zero and the noise generator to its seed (each of a
    // voice's three oscillators has its own).
    void reset(uint32_t seed);

    // Parameter bytes as floats 0..128; includes the pitch update.
    void setup(float waveformByte, float flagsByte, float coarse, float fine, float widthByte,
               float levelByte);

    // Increment and noise cutoff from note and pitch offset.
    //
    // A note so high that the increment would leave the signed 32-bit range (about
    // note 148 and above at 44100 Hz) gets the largest increment, INT32_MAX: just
    // under half a cycle per sample, i.e. the highest pitch the phase can carry.
    void updatePitch();

    // Renders n samples over b, adding, multiplying or replacing. auxBus1 and auxBus2
    // are interleaved stereo frames read by modes 6 and 7 (may be null otherwise).
    void render(float* b, uint32_t n, const float* auxBus1, const float* auxBus2);

    bool isNoise() const { return (waveform & 7) == 4; }
};

// Noise oscillators of up to four voices side by side in SIMD lanes, oscillator l
// over b[l], each exactly as its own render: the noise filter's recursion is
// bound by its latency, so four of them cost about what one does.
void renderNoiseLanes(Oscillator* const* oscillators, float* const* b, int count, uint32_t n);

}  // namespace velmora
