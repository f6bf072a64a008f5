// Multi-purpose insert used by every voice (mono) and every channel strip
// (stereo): 0 off, 1 arctangent saturation, 2 hard clip, 3 bit crusher with XOR
// mangling, 4 sample-and-hold decimator, 5..15 the filter modes 1..11 (filter
// modes 8..11 act as the modes their low three bits select, see filter.h).
#pragma once

#include <cstdint>

#include "synth/filter.h"

namespace velmora {

// The type (AND 15) of the bit crusher, the one shaper that turns a NaN into a
// number.
inline constexpr int32_t kBitCrusher = 3;

// Rational arctangent approximation: odd, about atan(z), tends to pi/2.
float atanApprox(float z);

struct Shaper {
    int32_t type = 0;         // int(type parameter); processing uses type AND 15
    float drive = 0.0f;       // D = 2^((drive byte - 32) / 16)
    float level = 0.0f;       // output gain (types 1 and 2)
    float bias = 0.0f;        // offset added after the drive (types 1 and 2)
    float crushScale = 0.0f;  // input scale of the bit crusher
    int32_t crushStep = 0;    // quantisation step of the bit crusher
    int32_t crushMask = 0;    // XOR mask of the bit crusher
    uint32_t holdPhase = 0;   // sample-and-hold phase, a full cycle is 2^32
    uint32_t holdStep = 0;
    float heldLeft = 0.0f;
    float heldRight = 0.0f;
    Filter filterA;  // filter types; the left side in stereo
    Filter filterB;  // the right side in stereo

    void reset();
    // Type, drive, amount, extra as floats 0..128.
    void setup(float typeParam, float driveParam, float amount, float extra);
    // n samples in place.
    void processMono(float* buf, uint32_t n);
    // n interleaved stereo frames in place; the hold phase is shared by both sides.
    void processStereo(float* frames, uint32_t n);

private:
    void filterSides(float* frames, uint32_t n);
};

}  // namespace velmora
