// Stereo DC blocker of the channel strips and the master chain: the one-pole
// high-pass y = x - x[-1] + R y[-1] on each side of an interleaved buffer.
#pragma once

#include <cstdint>

#include "synth/dsp.h"
#include "dsp/finite.h"

namespace velmora {

struct StereoDcBlocker {
    float previousInLeft;
    float previousOutLeft;
    float previousInRight;
    float previousOutRight;

    void reset();
    bool stateIsFinite() const {
        return allFinite({previousInLeft, previousOutLeft, previousInRight, previousOutRight});
    }
    // One frame in place. The 2^-18 added and taken out again flushes outputs
    // below about 2^-42 to zero, so a silent input leaves no denormal tail.
    void step(float& left, float& right, float pole) {
        const float yl = ((left - previousInLeft + pole * previousOutLeft) + dsp::kAntiDenormal) -
                         dsp::kAntiDenormal;
        previousInLeft = left;
        previousOutLeft = yl;
        left = yl;
        const float yr =
            ((right - previousInRight + pole * previousOutRight) + dsp::kAntiDenormal) -
            dsp::kAntiDenormal;
        previousInRight = right;
        previousOutRight = yr;
        right = yr;
    }
    // Filters frameCount interleaved frames in place with the process-wide pole
    // R = 1 - 126 / sample rate.
    void process(float* frames, uint32_t frameCount);
    // first, then second, in one walk: each recursion is bound by its latency,
    // so the two run side by side in the CPU.
    static void processPair(StereoDcBlocker& first, StereoDcBlocker& second, float* frames,
                            uint32_t frameCount);
};

}  // namespace velmora
