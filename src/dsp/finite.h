// Cheap tests for NaN and infinity, made once per block by the engine's last
// line of defence: a recursion that has turned non-finite never recovers by
// itself, so the voice, strip or master chain holding it is cleared instead.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace velmora {

// True when none of the n values is a NaN or an infinity. Both have every
// exponent bit set, so the largest magnitude bit pattern tells; the loop has no
// branch and vectorises.
inline bool allFinite(const float* x, uint32_t n) {
    uint32_t largest = 0;
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t bits;
        std::memcpy(&bits, x + i, sizeof(bits));
        bits &= 0x7FFFFFFFu;
        largest = bits > largest ? bits : largest;
    }
    return largest < 0x7F800000u;
}

// The same for a few state values.
inline bool allFinite(std::initializer_list<float> values) {
    return allFinite(values.begin(), static_cast<uint32_t>(values.size()));
}

}  // namespace velmora
