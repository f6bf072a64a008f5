// Bass shelf of the channel strips: a low-shelf biquad with its corner at 150 Hz
// and a low-frequency gain of 0 to about +12 dB.
#pragma once

#include <cstdint>

#include "dsp/finite.h"

namespace velmora {

struct BassShelf {
    int32_t enabled;           // int(shelf byte); 0 skips the process step
    float a1, a2, b0, b1, b2;  // already divided by a0
    float x1Left, x1Right;     // previous inputs
    float x2Left, x2Right;     // second-previous inputs
    float y1Left, y1Right;     // previous outputs
    float y2Left, y2Right;     // second-previous outputs

    // v = shelf parameter 0..128. Shelf gain A = 2^(v/128), low gain A^2. A value
    // that rounds to 0 disables the shelf and leaves coefficients and state alone.
    void setup(float v);
    // Filters frameCount interleaved frames in place when enabled.
    void process(float* frames, uint32_t frameCount);
    bool stateIsFinite() const {
        return allFinite({x1Left, x1Right, x2Left, x2Right, y1Left, y1Right, y2Left, y2Right});
    }
    // The previous inputs and outputs to zero; the coefficients stay.
    void clearState() {
        x1Left = x1Right = x2Left = x2Right = 0.0f;
        y1Left = y1Right = y2Left = y2Right = 0.0f;
    }
};

}  // namespace velmora
