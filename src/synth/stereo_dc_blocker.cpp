// Stereo DC blocker over a block.
#include "synth/stereo_dc_blocker.h"

#include "synth/dsp.h"

namespace velmora {

void StereoDcBlocker::reset() {
    previousInLeft = 0.0f;
    previousOutLeft = 0.0f;
    previousInRight = 0.0f;
    previousOutRight = 0.0f;
}

void StereoDcBlocker::process(float* frames, uint32_t frameCount) {
    // A local copy keeps the state in registers: the frames could alias it.
    StereoDcBlocker dc = *this;
    const float pole = dsp::gRate.dcPole;
    for (uint32_t i = 0; i < frameCount; ++i) dc.step(frames[2 * i], frames[2 * i + 1], pole);
    *this = dc;
}

void StereoDcBlocker::processPair(StereoDcBlocker& first, StereoDcBlocker& second,
                                  float* frames, uint32_t frameCount) {
    StereoDcBlocker a = first, b = second;
    const float pole = dsp::gRate.dcPole;
    for (uint32_t i = 0; i < frameCount; ++i) {
        a.step(frames[2 * i], frames[2 * i + 1], pole);
        b.step(frames[2 * i], frames[2 * i + 1], pole);
    }
    first = a;
    second = b;
}

}  // namespace velmora
