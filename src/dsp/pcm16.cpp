// Float to 16-bit sample conversion.
#include "dsp/pcm16.h"

#include <cmath>

namespace velmora {

int16_t toPcm16(float sample, float gain) {
    const float scaled = sample * gain;
    if (std::isnan(scaled)) return 0;
    // Clamping before rounding gives the same result as rounding first (the
    // limits are integers) and keeps huge values and infinities away from the
    // integer conversion, which is undefined for them.
    if (scaled >= static_cast<float>(kPcm16Limit)) return kPcm16Limit;
    if (scaled <= static_cast<float>(-kPcm16Limit)) return -kPcm16Limit;
    return static_cast<int16_t>(std::lrintf(scaled));
}

void convertToPcm16(const float* in, int16_t* out, size_t count, float gain) {
    for (size_t i = 0; i < count; ++i) out[i] = toPcm16(in[i], gain);
}

}  // namespace velmora
