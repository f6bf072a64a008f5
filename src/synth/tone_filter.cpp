// Master tone filter: the high-passed sample is taken before its state moves.
#include "synth/tone_filter.h"

namespace velmora {

void ToneFilter::setup(float g11, float g12) {
    const float hp = (g11 + 1.0f) / 128.0f;
    highPass = hp * hp;
    const float lp = (g12 + 1.0f) / 128.0f;
    lowPass = lp * lp;
}

void ToneFilter::process(float* frames, uint32_t frameCount) {
    const float h = highPass;
    const float l = lowPass;
    if (l == 1.0f) {
        for (uint32_t i = 0; i < frameCount; ++i) {
            const float ul = frames[2 * i] - highLeft;
            highLeft = highLeft + h * ul;
            frames[2 * i] = ul;
            const float ur = frames[2 * i + 1] - highRight;
            highRight = highRight + h * ur;
            frames[2 * i + 1] = ur;
        }
        return;
    }
    for (uint32_t i = 0; i < frameCount; ++i) {
        const float ul = frames[2 * i] - highLeft;
        highLeft = highLeft + h * ul;
        lowLeft = lowLeft + l * (ul - lowLeft);
        frames[2 * i] = lowLeft;
        const float ur = frames[2 * i + 1] - highRight;
        highRight = highRight + h * ur;
        lowRight = lowRight + l * (ur - lowRight);
        frames[2 * i + 1] = lowRight;
    }
}

}  // namespace velmora
