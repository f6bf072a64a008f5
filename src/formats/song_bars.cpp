// Bar lines: one segment per change of beats per bar, searched by bar number.
#include "formats/song_bars.h"

#include <algorithm>

namespace velmora {

void BarLines::add(uint64_t tick, uint64_t beatsPerBar) {
    const Segment& last = segments_.back();
    if (beatsPerBar == last.beatsPerBar) return;
    const uint64_t barLength = last.beatsPerBar * ticksPerQuarter_;
    const uint64_t barsBefore = (tick - last.startTick + barLength - 1) / barLength;
    segments_.push_back({tick, last.startBar + barsBefore, beatsPerBar});
}

uint64_t BarLines::tickOf(uint64_t bar, uint64_t beat, uint64_t tick) const {
    // The last segment that starts at or before the bar; the first starts at bar 0.
    const auto after =
        std::upper_bound(segments_.begin(), segments_.end(), bar - 1,
                         [](uint64_t barIndex, const Segment& s) { return barIndex < s.startBar; });
    const Segment& s = *(after - 1);
    // Bars, beats and ticks come from 32-bit numbers, beats per bar is at most
    // 1020: only the last multiplication and the sums can overflow.
    const uint64_t beats = (bar - 1 - s.startBar) * s.beatsPerBar + (beat - 1);
    uint64_t result = 0;
    if (__builtin_mul_overflow(beats, ticksPerQuarter_, &result) ||
        __builtin_add_overflow(result, s.startTick, &result) ||
        __builtin_add_overflow(result, tick, &result)) {
        return UINT64_MAX;
    }
    return result;
}

BarLines::Position BarLines::positionOf(uint64_t tick) const {
    // The last segment that starts at or before the tick; the first starts at 0.
    const auto after =
        std::upper_bound(segments_.begin(), segments_.end(), tick,
                         [](uint64_t at, const Segment& s) { return at < s.startTick; });
    const Segment& s = *(after - 1);
    const uint64_t barLength = s.beatsPerBar * ticksPerQuarter_;
    const uint64_t offset = tick - s.startTick;
    const uint64_t inBar = offset % barLength;
    return {s.startBar + offset / barLength + 1, inBar / ticksPerQuarter_ + 1,
            inBar % ticksPerQuarter_};
}

std::string BarLines::Position::text() const {
    return std::to_string(bar) + ":" + std::to_string(beat) + ":" + std::to_string(tick);
}

}  // namespace velmora
