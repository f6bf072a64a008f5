// Stereo DC blocker. The 2^-18 added and taken out again flushes outputs below
// about 2^-42 to zero, so a silent input cannot leave a denormal tail.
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
    const float pole = dsp::gRate.dcPole;
    float inL = previousInLeft, outL = previousOutLeft;
    float inR = previousInRight, outR = previousOutRight;
    for (uint32_t i = 0; i < frameCount; ++i) {
        const float xl = frames[2 * i];
        const float yl = ((xl - inL + pole * outL) + dsp::kAntiDenormal) - dsp::kAntiDenormal;
        inL = xl;
        outL = yl;
        frames[2 * i] = yl;
        const float xr = frames[2 * i + 1];
        const float yr = ((xr - inR + pole * outR) + dsp::kAntiDenormal) - dsp::kAntiDenormal;
        inR = xr;
        outR = yr;
        frames[2 * i + 1] = yr;
    }
    previousInLeft = inL;
    previousOutLeft = outL;
    previousInRight = inR;
    previousOutRight = outR;
}

}  // namespace velmora
