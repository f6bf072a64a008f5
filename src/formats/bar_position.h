// Where a tick lies in bars and beats, the way song sources write times
// (bar:beat:tick, bar and beat from 1, beats are quarters). A tempo record that
// changes the beats per bar starts a new bar at its own tick; one that keeps them
// does not move the bar lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "music/song_data.h"

namespace velmora {

struct BarPosition {
    uint64_t bar = 1;
    uint64_t beat = 1;
    uint64_t tick = 0;

    std::string text() const;  // "bar:beat:tick"
    bool operator==(const BarPosition&) const = default;
};

// tempos in tick order; records with less than one quarter per bar are passed over.
BarPosition barPosition(const std::vector<TempoChange>& tempos, uint32_t ticksPerQuarter,
                        uint32_t tick);

}  // namespace velmora
