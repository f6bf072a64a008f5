// Four floats side by side in one SIMD register, through GCC's vector extension.
// Every operation works lane by lane with exactly the arithmetic of one float, so
// code written for Lanes gives each lane the bits that lane would give alone.
#pragma once

#include <cstdint>
#include <cstring>

namespace velmora {

using Lanes = float __attribute__((vector_size(4 * sizeof(float))));
// Integers lane by lane: the masks comparisons of Lanes give, and phases.
using LaneInts = int32_t __attribute__((vector_size(4 * sizeof(int32_t))));
using LaneWords = uint32_t __attribute__((vector_size(4 * sizeof(uint32_t))));

inline Lanes loadLanes(const float* p) {
    Lanes v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}

inline void storeLanes(float* p, Lanes v) {
    std::memcpy(p, &v, sizeof(v));
}

inline Lanes splatLanes(float x) {
    return Lanes{x, x, x, x};
}

inline LaneInts splatInts(int32_t x) {
    return LaneInts{x, x, x, x};
}

// True when every lane of a comparison's mask is set.
inline bool allLanes(LaneInts mask) {
    return (mask[0] & mask[1] & mask[2] & mask[3]) != 0;
}

}  // namespace velmora
