// Rendering device requests in blocks and converting them to 16-bit samples.
#include "platform/audio_render.h"

#include <algorithm>

#include "dsp/pcm16.h"

namespace velmora {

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
