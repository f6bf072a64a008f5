// Master tone filter over a block.
#include "synth/tone_filter.h"

namespace velmora {

void ToneFilter::setup(float g11, float g12) {
    const float hp = (g11 + 1.0f) / 128.0f;
    highPass = hp * hp;
    const float lp = (g12 + 1.0f) / 128.0f;
    lowPass = lp * lp;
}

void ToneFilter::process(float* frames, uint32_t frameCount) {
    // A local copy keeps the state in registers: the frames could alias it.
    ToneFilter tone = *this;
    for (uint32_t i = 0; i < frameCount; ++i) tone.step(frames[2 * i], frames[2 * i + 1]);
    *this = tone;
}

}  // namespace velmora
