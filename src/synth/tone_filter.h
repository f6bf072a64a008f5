// Master tone filter: a one-pole high-pass followed by a one-pole low-pass that
// a coefficient of exactly 1.0 bypasses.
#pragma once

#include <cstdint>

namespace velmora {

struct ToneFilter {
    float highPass;  // h = ((byte 11 + 1) / 128)^2
    float highLeft;  // high-pass state
    float highRight;
    float lowPass;  // l = ((byte 12 + 1) / 128)^2; 1.0 bypasses the low-pass
    float lowLeft;  // low-pass state
    float lowRight;

    // g11, g12: global bytes 11 and 12 as floats. Independent of the sample rate.
    void setup(float g11, float g12);
    void process(float* frames, uint32_t frameCount);
    // Both states to zero; the coefficients stay.
    void clearState() { highLeft = highRight = lowLeft = lowRight = 0.0f; }
    // One frame in place: the high-passed sample is taken before its state moves.
    void step(float& left, float& right) {
        const float ul = left - highLeft;
        highLeft = highLeft + highPass * ul;
        const float ur = right - highRight;
        highRight = highRight + highPass * ur;
        if (lowPass == 1.0f) {
            left = ul;
            right = ur;
            return;
        }
        lowLeft = lowLeft + lowPass * (ul - lowLeft);
        lowRight = lowRight + lowPass * (ur - lowRight);
        left = lowLeft;
        right = lowRight;
    }
};

}  // namespace velmora
