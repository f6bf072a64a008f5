// Correctly rounded single-precision math: each function returns the float
// nearest to the exact mathematical value (ties to even), computed from IEEE
// additions, multiplications and divisions only. The C libraries of different
// platforms round some results of their own functions differently; the
// synthesizer and the speech filter call these instead, so a song renders to the
// same bits wherever it is built. Call with the FPU in round-to-nearest mode.
#pragma once

namespace velmora::exact {

float exp2(float x);
float exp(float x);
// base^x for base >= 0 (and for a negative base with an integral x).
float pow(float base, float x);
// For |x| < 2^20, far past any caller's angles; larger arguments give NaN.
float sin(float x);
float cos(float x);
float atan(float x);

}  // namespace velmora::exact
