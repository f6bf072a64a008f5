// Stereo DC blocker of the channel strips and the master chain: the one-pole
// high-pass y = x - x[-1] + R y[-1] on each side of an interleaved buffer.
#pragma once

#include <cstdint>

namespace velmora {

struct StereoDcBlocker {
    float previousInLeft;
    float previousOutLeft;
    float previousInRight;
    float previousOutRight;

    void reset();
    // Filters frameCount interleaved frames in place with the process-wide pole
    // R = 1 - 126 / sample rate.
    void process(float* frames, uint32_t frameCount);
};

}  // namespace velmora
