// Float to 16-bit sample conversion shared by the live audio output and the
// offline WAV writer, so both paths produce the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velmora {

// Full scale: a sample of 1.0 times this gain is the largest 16-bit value.
inline constexpr float kPcm16Gain = 32768.0f;
// Output is held a little inside the 16-bit range (not -32768..32767).
inline constexpr int32_t kPcm16Limit = 32600;

// sample x gain, rounded to the nearest integer (ties to even) and clamped to
// +-32600. A NaN sample becomes 0 rather than whatever the integer conversion
// of a NaN happens to give.
int16_t toPcm16(float sample, float gain);

// Converts count samples (interleaved frames are just samples here).
void convertToPcm16(const float* in, int16_t* out, size_t count, float gain);

}  // namespace velmora
