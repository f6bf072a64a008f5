// Arithmetic shared by every synthesizer unit: parameter conversions, the sine
// polynomial, round-half-to-even, the anti-denormal offset and the process-wide
// sample-rate constants. Everything is single precision; the build forbids fused
// multiply-adds so each formula rounds exactly as written.
#pragma once

#include <cmath>
#include <cstdint>

#include "dsp/exact_math.h"

namespace velmora::dsp {

// Added to (and taken out of) recursive paths so their states never become
// denormal: 2^-18.
inline constexpr float kAntiDenormal = 1.0f / 262144.0f;
inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kTwoPi = 6.28318530717958647692f;

// int(v): nearest integer, ties to even (the FPU's round-to-nearest mode, which
// Synth::render and Synth::processMessages establish on entry).
inline int32_t roundToInt(float v) { return static_cast<int32_t>(std::lrintf(v)); }

// (2 * int(f * 2^31)) mod 2^32: a fraction 0..1 of a cycle as a 32-bit phase. The
// doubling keeps the phase even, and a full cycle (f = 1) wraps to 0. The rounding
// goes through 64 bits because f * 2^31 reaches 2^31 itself.
inline uint32_t fractionToPhase(float f) {
    return static_cast<uint32_t>(2 * std::llrintf(f * 2147483648.0f));
}

// Top 23 bits of a 32-bit phase as a fraction 0..1 (1 + fraction in float, minus 1).
inline float phaseFraction(uint32_t phase) {
    const float f = static_cast<float>(phase >> 9) * (1.0f / 8388608.0f);
    return f;
}

// E10(v) = 2^(10 (v/128 - 1)): 2^-10 at v = 0, 1 at v = 128.
inline float e10Exponent(float v) { return 10.0f * (v / 128.0f - 1.0f); }
inline float e10(float v) { return exact::exp2(e10Exponent(v)); }
inline float e10(float v, exact::Exp2Memo& memo) { return memo(e10Exponent(v)); }
// E11(v) = 2^(11 (v/128 - 1)).
inline float e11(float v) { return exact::exp2(11.0f * (v / 128.0f - 1.0f)); }

// Sine polynomial, meant for y in -pi/2..pi/2.
// Written for a float and for floats side by side.
template <typename T>
inline T sinePoly(T y) {
    const T y2 = y * y;
    return y * (1.0f + y2 * (-0.16666f + y2 * (0.0083143f + y2 * (-0.00018542f))));
}

// Sine of an arbitrary angle: remainder with the sign of x, folded into
// -pi/2..pi/2 when positive. A negative remainder is not folded.
float sineOf(float x);

// Constants that depend on the sample rate; one set per process, written by
// Synth::init (the last one wins) and read by every unit.
struct SampleRateConstants {
    uint32_t sampleRate = 44100;
    float pitchBase = 0.0f;     // 261.62558 * 2^31 / SR: phase increment of middle C
    float rateRatio = 1.0f;     // 44100 / SR, for coefficients tuned at 44100 Hz
    float shelfSin = 0.0f;      // sin(2 pi 150 / SR), bass shelf corner
    float shelfCos = 1.0f;      // cos(2 pi 150 / SR)
    uint32_t blockLength = 128; // frames per synthesizer block (<= 280)
    float blockReciprocal = 1.0f / 128.0f;
    float dcPole = 0.0f;        // 1 - 126 / SR, pole of every DC blocker
};

extern SampleRateConstants gRate;

void setSampleRate(uint32_t sampleRate);

inline constexpr uint32_t kMaxBlockLength = 280;

}  // namespace velmora::dsp
