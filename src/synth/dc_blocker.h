// Mono DC blocker of every voice: a one-pole high-pass y = x - x1 + R * y1 with the
// pole R = 1 - 126 / sample rate (a corner near 20 Hz).
#pragma once

#include <cstdint>

#include "synth/dsp.h"

namespace velmora {

struct DcBlocker {
    float previousInput = 0.0f;
    float previousOutput = 0.0f;

    void reset() {
        previousInput = 0.0f;
        previousOutput = 0.0f;
    }

    // In place. Adding and taking out 2^-18 flushes outputs below about 2^-42 to
    // exactly 0, so the recursion never lingers in denormals.
    void process(float* buf, uint32_t n) {
        const float pole = dsp::gRate.dcPole;
        float x1 = previousInput;
        float y1 = previousOutput;
        for (uint32_t i = 0; i < n; ++i) {
            const float x = buf[i];
            const float y = ((x - x1 + pole * y1) + dsp::kAntiDenormal) - dsp::kAntiDenormal;
            x1 = x;
            y1 = y;
            buf[i] = y;
        }
        previousInput = x1;
        previousOutput = y1;
    }
};

}  // namespace velmora
