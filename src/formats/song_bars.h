// Bar lines of a song source's bar:beat:tick times: where each time signature of
// the tempo map starts counting bars, so that a time is found in logarithmic time
// however many tempo changes the song has.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmora {

class BarLines {
public:
    explicit BarLines(uint64_t ticksPerQuarter) : ticksPerQuarter_(ticksPerQuarter) {}

    // Adds the next signature of the tempo map; ticks must not decrease. A
    // signature with the same beats per bar as the one in force moves no bar line;
    // one that changes it starts counting from its tick, at the first bar line
    // from there.
    void add(uint64_t tick, uint64_t beatsPerBar);
    // The tick of bar:beat:tick (bar and beat from 1, each below 2^32); UINT64_MAX
    // when it lies beyond that.
    uint64_t tickOf(uint64_t bar, uint64_t beat, uint64_t tick) const;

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
        uint64_t startBar;  // bars (from 0) before startTick
        uint64_t beatsPerBar;
    };
    uint64_t ticksPerQuarter_;
    std::vector<Segment> segments_ = {{0, 0, 4}};
};

}  // namespace velmora
