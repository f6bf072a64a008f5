// Bass shelf: the audio EQ cookbook low shelf with slope 1, using the
// process-wide sine and cosine of the 150 Hz corner.
#include "synth/bass_shelf.h"

#include <cmath>

#include "synth/dsp.h"
#include "dsp/exact_math.h"

namespace velmora {

void BassShelf::setup(float v) {
    enabled = dsp::roundToInt(v);
    if (enabled == 0) return;
    const float a = exact::exp2(v / 128.0f);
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
    // A local copy keeps coefficients and state in registers: the frames could
    // alias them.
    BassShelf f = *this;
    for (uint32_t i = 0; i < frameCount; ++i) {
        const float xl = frames[2 * i] + dsp::kAntiDenormal;
        const float yl =
            f.b0 * xl + f.b1 * f.x1Left + f.b2 * f.x2Left - f.a1 * f.y1Left - f.a2 * f.y2Left;
        f.x2Left = f.x1Left;
        f.x1Left = xl;
        f.y2Left = f.y1Left;
        f.y1Left = yl;
        frames[2 * i] = yl;
        const float xr = frames[2 * i + 1] + dsp::kAntiDenormal;
        const float yr =
            f.b0 * xr + f.b1 * f.x1Right + f.b2 * f.x2Right - f.a1 * f.y1Right - f.a2 * f.y2Right;
        f.x2Right = f.x1Right;
        f.x1Right = xr;
        f.y2Right = f.y1Right;
        f.y1Right = yr;
        frames[2 * i + 1] = yr;
    }
    *this = f;
}

}  // namespace velmora
