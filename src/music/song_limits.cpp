// Tempo and length limits of the player's 32-bit time arithmetic.
#include "music/song_limits.h"

#include "music/song_image.h"

namespace velmora {

// The player's tick rate is (sampleRate / 100) times the microseconds per quarter, held in 32
// bits, so at 44100 Hz the largest allowed tempo times 441 must fit.
static_assert(uint64_t{441} * kMaxMicrosPerQuarter <= 0xFFFFFFFFu,
              "the tick rate at 44100 Hz fits 32 bits for every tempo the grid allows");

// An empty string means the tempo lies inside the inclusive range; otherwise the message names the
// value and the bounds.
std::string tempoProblem(uint32_t microsPerQuarter) {
    if (microsPerQuarter >= kMinMicrosPerQuarter && microsPerQuarter <= kMaxMicrosPerQuarter)
        return {};
    return "tempo of " + std::to_string(microsPerQuarter) +
           " microseconds per quarter is outside " + std::to_string(kMinMicrosPerQuarter) + ".." +
           std::to_string(kMaxMicrosPerQuarter) + ", the tempos the player can time";
}

std::string GridCount::problem(uint32_t lengthTicks) const {
    if (lengthTicks < lastTempoTick_) {
        return "length " + std::to_string(lengthTicks) + " lies before the tempo change at tick " +
               std::to_string(lastTempoTick_);
    }
    // The earlier check makes this subtraction non-negative, and widening to 64 bits keeps after *
    // 8 from overflowing.
    const uint64_t after = lengthTicks - lastTempoTick_;
    if (after > kMaxTicksAfterLastTempo) {
        return "length " + std::to_string(lengthTicks) + " lies more than " +
               std::to_string(kMaxTicksAfterLastTempo) +
               " ticks after the last tempo change (at tick " + std::to_string(lastTempoTick_) +
               "), more than the player's grid can count";
    }
    // Each quarter after the last tempo change adds 8 grid points, truncated: with
    // ticksPerQuarter_ 480, after 960 adds 16.
    const uint64_t points = points_ + after * 8 / ticksPerQuarter_;
    if (points > kMaxGridPoints) {
        return "song length gives " + std::to_string(points) + " grid points, more than " +
               std::to_string(kMaxGridPoints);
    }
    return {};
}

}  // namespace velmora
