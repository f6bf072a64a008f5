/*
 * Converts a tick to bar:beat:tick by walking the tempo records up to that tick; each change of
 * quarters per bar closes the bar count so far and starts a new segment at its own tick.
 */
#include "formats/bar_position.h"

namespace velmora {

std::string BarPosition::text() const {
    return std::to_string(bar) + ":" + std::to_string(beat) + ":" + std::to_string(tick);
}

BarPosition barPosition(const std::vector<TempoChange>& tempos, uint32_t ticksPerQuarter,
                        uint32_t tick) {
    const uint64_t tpq = ticksPerQuarter == 0 ? 1 : ticksPerQuarter;
    uint64_t segmentStart = 0;
    uint64_t segmentBar = 0;  // bars before the segment
    uint64_t beatsPerBar = 4;
    for (const TempoChange& t : tempos) {
        if (t.tick > tick) break;
        if (t.denominator == 0) continue;
        // Quarters per bar, rounded down: 6/8 gives 3, and 1/8 gives 0 and is passed over.
        const uint64_t beats = t.numerator * 4u / t.denominator;
        if (beats == 0 || beats == beatsPerBar) continue;
        // The bar the change cuts short still counts as a bar.
        const uint64_t barLength = beatsPerBar * tpq;
        // Ceiling division: in 4/4 at 96 ticks per quarter (bar 384), a change at tick 480 adds
        // (480 + 383) / 384 = 2 bars, so the new meter begins at bar 3.
        segmentBar += (t.tick - segmentStart + barLength - 1) / barLength;
        segmentStart = t.tick;
        beatsPerBar = beats;
    }
    const uint64_t offset = tick - segmentStart;
    const uint64_t inBar = offset % (beatsPerBar * tpq);
    return {segmentBar + offset / (beatsPerBar * tpq) + 1, inBar / tpq + 1, inBar % tpq};
}

}  // namespace velmora
