// Bass shelf: the audio EQ cookbook low shelf with slope 1, using the
// process-wide sine and cosine of the 150 Hz corner.
#include "synth/bass_shelf.h"

#include <cmath>

#include "synth/dsp.h"

namespace velmora {

void BassShelf::setup(float v) {
    enabled = dsp::roundToInt(v);
    if (enabled == 0) return;
    const float a = std::exp2f(v / 128.0f);
    const float cw = dsp::gRate.shelfCos;
    const float sw = dsp::gRate.shelfSin;
    const float beta = std::sqrt(2.0f * a) * sw;
    const float a0 = (a + 1.0f) + (a - 1.0f) * cw + beta;
    b0 = a * ((a + 1.0f) - (a - 1.0f) * cw + beta) / a0;
    b1 = 2.0f * a * ((a - 1.0f) - (a + 1.0f) * cw) / a0;
    b2 = a * ((a + 1.0f) - (a - 1.0f) * cw - beta) / a0;
    a1 = -2.0f * ((a - 1.0f) + (a + 1.0f) * cw) / a0;
    a2 = ((a + 1.0f) + (a - 1.0f) * cw - beta) / a0;
}

void BassShelf::process(float* frames, uint32_t frameCount) {
    if (enabled == 0) return;
    for (uint32_t i = 0; i < frameCount; ++i) {
        const float xl = frames[2 * i] + dsp::kAntiDenormal;
        const float yl = b0 * xl + b1 * x1Left + b2 * x2Left - a1 * y1Left - a2 * y2Left;
        x2Left = x1Left;
        x1Left = xl;
        y2Left = y1Left;
        y1Left = yl;
        frames[2 * i] = yl;
        const float xr = frames[2 * i + 1] + dsp::kAntiDenormal;
        const float yr = b0 * xr + b1 * x1Right + b2 * x2Right - a1 * y1Right - a2 * y2Right;
        x2Right = x1Right;
        x1Right = xr;
        y2Right = y1Right;
        y1Right = yr;
        frames[2 * i + 1] = yr;
    }
}

}  // namespace velmora
