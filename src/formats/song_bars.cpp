// Bar lines: one segment per change of bar length, searched by bar number. The
// arithmetic is exact in 128 bits: a bar of n/d lasts n x 4 x tpq / d ticks.
#include "formats/song_bars.h"

#include <algorithm>

namespace velmora {

namespace {
using u128 = unsigned __int128;
}  // namespace

unsigned __int128 BarLines::barStart(const Segment& s, uint64_t bars) const {
    // ceil(bars x barQuarters x tpq / quarterDivisor)
    const u128 scaled = u128{bars} * s.barQuarters * ticksPerQuarter_;
    return s.startTick + (scaled + s.quarterDivisor - 1) / s.quarterDivisor;
}

uint64_t BarLines::barsBegunBefore(const Segment& s, uint64_t tick) const {
    const u128 barTicksScaled = u128{s.barQuarters} * ticksPerQuarter_;  // x quarterDivisor
    const u128 offsetScaled = u128{tick - s.startTick} * s.quarterDivisor;
    return static_cast<uint64_t>((offsetScaled + barTicksScaled - 1) / barTicksScaled);
}

void BarLines::add(uint64_t tick, uint32_t numerator, uint32_t denominator) {
    const Segment& last = segments_.back();
    const uint64_t barQuarters = uint64_t{numerator} * 4;
    // The same length: n x 4 / d == last's, compared without division.
    if (u128{barQuarters} * last.quarterDivisor == u128{last.barQuarters} * denominator) return;
    segments_.push_back(
        {tick, last.startBar + barsBegunBefore(last, tick), barQuarters, denominator});
}

const BarLines::Segment& BarLines::segmentOfBar(uint64_t bar) const {
    // The last segment that starts at or before the bar; the first starts at bar 0.
    const auto after =
        std::upper_bound(segments_.begin(), segments_.end(), bar - 1,
                         [](uint64_t barIndex, const Segment& s) { return barIndex < s.startBar; });
    return *(after - 1);
}

uint64_t BarLines::beatsInBar(uint64_t bar) const {
    const Segment& s = segmentOfBar(bar);
    return (s.barQuarters + s.quarterDivisor - 1) / s.quarterDivisor;
}

uint64_t BarLines::tickOf(uint64_t bar, uint64_t beat, uint64_t tick) const {
    const Segment& s = segmentOfBar(bar);
    // Bars, beats and ticks come from 32-bit numbers and a bar is at most 1020
    // quarters: 128 bits hold every product; only the result can pass 64 bits.
    const u128 result =
        barStart(s, bar - 1 - s.startBar) + u128{beat - 1} * ticksPerQuarter_ + tick;
    return result > UINT64_MAX ? UINT64_MAX : static_cast<uint64_t>(result);
}

BarLines::Position BarLines::positionOf(uint64_t tick) const {
    // The last segment that starts at or before the tick; the first starts at 0.
    const auto after =
        std::upper_bound(segments_.begin(), segments_.end(), tick,
                         [](uint64_t at, const Segment& s) { return at < s.startTick; });
    const Segment& s = *(after - 1);
    // The bar whose first tick is the last at or before tick.
    const u128 barTicksScaled = u128{s.barQuarters} * ticksPerQuarter_;
    const uint64_t bars =
        static_cast<uint64_t>(u128{tick - s.startTick} * s.quarterDivisor / barTicksScaled);
    const uint64_t inBar = tick - static_cast<uint64_t>(barStart(s, bars));
    return {s.startBar + bars + 1, inBar / ticksPerQuarter_ + 1, inBar % ticksPerQuarter_};
}

std::string BarLines::Position::text() const {
    return std::to_string(bar) + ":" + std::to_string(beat) + ":" + std::to_string(tick);
}

}  // namespace velmora
