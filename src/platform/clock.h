// The show's only time source: a monotonic clock read on demand.
#pragma once
#include <cstdint>

namespace velmora {

struct Clock {
    // Monotonic reading in signed 64-bit nanoseconds; the zero point is arbitrary.
    static int64_t now();

    // Converts a counter value at a given frequency (ticks per second) to
    // nanoseconds, split into whole seconds and remainder so it cannot overflow.
    static constexpr int64_t toNanoseconds(int64_t counter, int64_t frequency) {
        return (counter / frequency) * 1'000'000'000 +
               ((counter % frequency) * 1'000'000'000) / frequency;
    }

    // Elapsed milliseconds between two readings, truncated toward zero.
    static constexpr int64_t elapsedMs(int64_t fromNs, int64_t toNs) {
        return (toNs - fromNs) / 1'000'000;
    }
};

}  // namespace velmora
