// The records of one channel in the order the player sends them: by tick, and on
// one tick the program change first, then controllers 1 to 7, the pitch bend and
// the notes; records of one stream keep their order.
#pragma once

#include <cstdint>
#include <vector>

#include "song/song_data.h"

namespace velmora {

enum class ChannelStream : uint8_t { Program, Controller, Bend, Note };

struct ChannelRecord {
    ChannelStream stream = ChannelStream::Note;
    int controller = 0;  // 1..7 for a controller record
    SongEvent event;
};

std::vector<ChannelRecord> recordsInPlayOrder(const ChannelData& channel);

}  // namespace velmora
