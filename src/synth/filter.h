// Resonant filter with eight modes: off, five outputs of a state-variable filter
// (low, band, high, notch, low+band+high) and the low- and high-pass of a four-pole
// ladder. Both families run their recursion twice per input sample (2x
// oversampling without interpolation), which keeps them stable up to high cutoffs.
//
// Parameters are floats 0..128: cutoff F = E10(v) * rate ratio; resonance is the
// damping 1 - r/128 (state-variable) or the ladder feedback from r/128.
//
// Mode values 8 and above select the mode their low three bits give, for the
// coefficients as well as for the processing (so 9 is a state-variable low-pass,
// 14 a ladder low-pass and 8 is off).
//
// The state-variable damping never goes below 1/128 (resonance 127): at resonance
// 128, reachable only through modulation, the undamped loop would be pumped to
// infinity by a moving cutoff.
//
// The ladder's last stage saturates with b - b^3/6, which only folds back while
// |b| <= sqrt(6); beyond that it runs away to infinity. Its input is therefore
// bounded to +-sqrt(6), where the cubic returns to zero: a screaming resonance
// folds back instead of exploding, and nothing changes for smaller signals.
#pragma once

#include <cstdint>

#include "dsp/exact_math.h"

namespace velmora {

struct Filter {
    int32_t mode = 0;      // int(mode parameter); processing uses mode AND 7
    float cutoff = 0.0f;   // F, state-variable modes
    float damping = 0.0f;  // q, state-variable modes
    float ladderC = 0.0f;  // 1 - 2p
    float ladderP = 0.0f;  // p
    float ladderK = 0.0f;  // resonance feedback
    float low = 0.0f;      // state-variable state
    float band = 0.0f;
    float b0 = 0.0f;  // ladder: previous input
    float b1 = 0.0f;  // ladder: the four stage outputs
    float b2 = 0.0f;
    float b3 = 0.0f;
    float b4 = 0.0f;
    int32_t stride = 1;  // 1 mono, 2 one side of interleaved stereo
    exact::Exp2Memo cutoffMemo;

    // Clears the state and sets the stride to 1; keeps the coefficients.
    void reset();
    // True when no state holds a NaN or an infinity.
    bool stateIsFinite() const;
    // Mode, cutoff and resonance parameters as floats 0..128.
    void setup(float modeParam, float cutoffParam, float resonanceParam);
    // n samples from in to out, both stepped by the stride; in may equal out.
    void process(const float* in, float* out, uint32_t n);
};

}  // namespace velmora
