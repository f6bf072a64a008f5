// Float to 16-bit sample conversion.
#include "music/pcm16.h"

#include <algorithm>
#include <cmath>

#include "synth/dsp.h"

namespace velmora {

int16_t toPcm16(float sample, float gain) {
    const float scaled = sample * gain;
    if (std::isnan(scaled)) return 0;
    // Clamping before rounding gives the same result as rounding first (the
    // limits are integers) and keeps huge values and infinities away from the
    // integer conversion, which is undefined for them.
    if (scaled >= static_cast<float>(kPcm16Limit)) return kPcm16Limit;
    if (scaled <= static_cast<float>(-kPcm16Limit)) return -kPcm16Limit;
    return static_cast<int16_t>(dsp::roundToInt(scaled));
}

void convertToPcm16(const float* in, int16_t* out, size_t count, float gain) {
    for (size_t i = 0; i < count; ++i) out[i] = toPcm16(in[i], gain);
}

void renderPcm16(AudioRenderCallback callback, void* context, float* scratch, int16_t* out,
                 int32_t frameCount, float gain) {
    while (frameCount > 0) {
        const int32_t frames = std::min(frameCount, AudioOut::kMaxFrames);
        callback(context, scratch, frames);
        const size_t samples = static_cast<size_t>(frames) * AudioOut::kChannels;
        convertToPcm16(scratch, out, samples, gain);
        out += samples;
        frameCount -= frames;
    }
}

}  // namespace velmora
