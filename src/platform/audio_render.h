// The feeder's step shared by every audio output and the offline WAV writer:
// render through the AudioOut callback in device-sized blocks, convert to 16 bits.
#pragma once

#include <cstdint>

#include "platform/audio_out.h"

namespace velmora {

// The feeder's work for one device request: renders frameCount frames through
// callback in blocks of at most AudioOut::kMaxFrames (scratch holds one such
// block of floats) and converts them to 16-bit samples at out with gain. The
// offline WAV writer uses it too, so both paths make the same samples.
void renderPcm16(AudioRenderCallback callback, void* context, float* scratch, int16_t* out,
                 int32_t frameCount, float gain);

}  // namespace velmora
