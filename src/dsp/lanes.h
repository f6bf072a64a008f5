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

// std::clamp(v, lo, hi) lane by lane with exactly its comparisons: below lo
// gives lo, above hi gives hi, anything else (a NaN too) v itself.
inline Lanes clampLanes(Lanes v, Lanes lo, Lanes hi) {
#if defined(__SSE__)
    // maxps(lo, v) is lo > v ? lo : v, and v when either is a NaN; minps(hi, w)
    // is hi < w ? hi : w. Two instructions where compare-and-select takes eight.
    return __builtin_ia32_minps(hi, __builtin_ia32_maxps(lo, v));
#else
    return v < lo ? lo : (hi < v ? hi : v);
#endif
}

// Lane l holds a member of object l; lanes from count on repeat object 0, so
// they compute something harmless that is never stored. T is Lanes or LaneWords.
template <typename T, typename Object, typename Member>
T gatherLanes(Object* const* objects, int count, Member member) {
    T v;
    for (int l = 0; l < 4; ++l) v[l] = objects[l < count ? l : 0]->*member;
    return v;
}

// True when every lane of a comparison's mask is set.
inline bool allLanes(LaneInts mask) {
    return (mask[0] & mask[1] & mask[2] & mask[3]) != 0;
}

}  // namespace velmora
