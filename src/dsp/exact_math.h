// Correctly rounded single-precision math: each function returns the float
// nearest to the exact mathematical value (ties to even), computed from IEEE
// additions, multiplications and divisions only. The C libraries of different
// platforms round some results of their own functions differently; the
// synthesizer and the speech filter call these instead, so a song renders to the
// same bits wherever it is built. Call with the FPU in round-to-nearest mode.
#pragma once

#include <bit>
#include <cstdint>

namespace velmora::exact {

float exp2(float x);
float exp(float x);
// base^x for base >= 0 (and for a negative base with an integral x).
float pow(float base, float x);
// For |x| < 2^20, far past any caller's angles; larger arguments give NaN.
float sin(float x);
float cos(float x);
float atan(float x);

// exp2 that keeps its last argument and result, for the parameter conversions
// made every block: from one block to the next they mostly ask for the same
// value. Zeroed it holds nothing, so a record cleared with memset starts empty.
struct Exp2Memo {
    uint32_t argumentBits = 0;
    float result = 0.0f;
    bool holds = false;

    float operator()(float x) {
        const uint32_t bits = std::bit_cast<uint32_t>(x);
        if (holds && bits == argumentBits) return result;
        argumentBits = bits;
        result = exp2(x);
        holds = true;
        return result;
    }
};

}  // namespace velmora::exact
