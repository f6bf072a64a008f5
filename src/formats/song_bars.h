// Bar lines of a song source's bar:beat:tick times: where each time signature of
// the tempo map starts counting bars, so that a time is found in logarithmic time
// however many tempo changes the song has. A bar lasts numerator x 4 /
// denominator quarters (7/8: three and a half), beats are quarters; a bar whose
// length is not a whole number of ticks starts on the first tick at or after
// its exact start.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmora {

class BarLines {
public:
    explicit BarLines(uint64_t ticksPerQuarter) : ticksPerQuarter_(ticksPerQuarter) {}

    // Adds the next signature of the tempo map (numerator and denominator above
    // 0); ticks must not decrease. A signature with the same bar length as the
    // one in force moves no bar line; one that changes it starts counting from
    // its tick, at the first bar line from there.
    void add(uint64_t tick, uint32_t numerator, uint32_t denominator);
    // The tick of bar:beat:tick (bar and beat from 1, each below 2^32); UINT64_MAX
    // when it lies beyond that.
    uint64_t tickOf(uint64_t bar, uint64_t beat, uint64_t tick) const;
    // The beats bar (from 1) holds: its quarters, a part quarter counted (7/8: 4).
    uint64_t beatsInBar(uint64_t bar) const;

    // Where a tick lies, the other way round: bar and beat from 1, and the tick
    // within the beat.
    struct Position {
        uint64_t bar = 1;
        uint64_t beat = 1;
        uint64_t tick = 0;

        std::string text() const;  // "bar:beat:tick"
    };
    Position positionOf(uint64_t tick) const;

private:
    struct Segment {
        uint64_t startTick;
        uint64_t startBar;     // bars (from 0) before startTick
        uint64_t barQuarters;  // bar length: barQuarters / quarterDivisor quarters
        uint64_t quarterDivisor;
    };
    const Segment& segmentOfBar(uint64_t bar) const;
    // The first tick of the bar that lies `bars` bars after the segment's start.
    unsigned __int128 barStart(const Segment& s, uint64_t bars) const;
    // Whole bars of s from its start to tick, a bar begun but not ended counted.
    uint64_t barsBegunBefore(const Segment& s, uint64_t tick) const;

    uint64_t ticksPerQuarter_;
    std::vector<Segment> segments_ = {{0, 0, 4, 1}};
};

}  // namespace velmora
