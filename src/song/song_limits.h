// The tempos and lengths the player can follow. Its time arithmetic is 32-bit, so
// a slower beat or a longer grid than these would wrap and time notes wrongly
// (or play a beat in no time at all). The image reader and the source compiler
// both refuse a song outside them with these messages, so both accept the same
// songs.
#pragma once

#include <cstdint>
#include <string>

namespace velmora {

// The grid adds 1000 (milliseconds per second) x microseconds per quarter as a
// 32-bit product; the tick rate, 441 x microseconds per quarter, fits as well.
inline constexpr uint32_t kMinMicrosPerQuarter = 1;
inline constexpr uint32_t kMaxMicrosPerQuarter = 0xFFFFFFFFu / 1000u;  // 4294967
// The grid counts the ticks after the last tempo change x 8 as a 32-bit product.
inline constexpr uint32_t kMaxTicksAfterLastTempo = 0xFFFFFFFFu / 8u;  // 536870911

// The player counts the output frames from one event tick to the next in 32 bits
// (27 hours at 44100 Hz) and cuts a longer interval short.
inline constexpr uint64_t kMaxFramesBetweenEvents = 0xFFFFFFFEu;

struct SongLayout;

// Why the player cannot follow this tempo; empty when it can.
std::string tempoProblem(uint32_t microsPerQuarter);

// Why the player cannot time the interval between two of the song's event ticks
// (of the tempo map and of every channel that plays notes) at the tempo in force;
// empty when it can. The layout's streams must have been checked.
std::string intervalProblem(const SongLayout& layout);

// The player's count of 32nd-note grid points, in exact arithmetic: fed the tempo
// records' tick deltas in order, it says whether the player's 32-bit count of a
// song of a given length comes out right and within its bound.
class GridCount {
public:
    explicit GridCount(uint32_t ticksPerQuarter) : ticksPerQuarter_(ticksPerQuarter) {}
    void addTempo(uint32_t delta) {
        points_ += uint64_t{delta} * 8 / ticksPerQuarter_;
        lastTempoTick_ += delta;
    }
    // Why the player cannot count the grid of a song this long; empty when it can.
    std::string problem(uint32_t lengthTicks) const;

private:
    uint64_t ticksPerQuarter_;
    uint64_t points_ = 1;
    uint64_t lastTempoTick_ = 0;
};

}  // namespace velmora
