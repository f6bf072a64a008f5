#include "formats/channel_order.h"

namespace velmora {

// Each stream is in tick order already, so a merge of the ten streams gives the
// records without sorting them (long songs are written in linear time).
std::vector<ChannelRecord> recordsInPlayOrder(const ChannelData& channel) {
    struct Stream {
        const std::vector<SongEvent>& events;
        ChannelStream kind;
        int controller;
        size_t next = 0;
    };
    // In the player's order: program, controllers 1..7, bend, notes; on one tick
    // the earlier stream wins.
    std::vector<Stream> streams;
    streams.push_back({channel.programs, ChannelStream::Program, 0});
    for (int k = 0; k < kControllerCount; ++k) {
        streams.push_back({channel.controllers[k], ChannelStream::Controller, k + 1});
    }
    streams.push_back({channel.bends, ChannelStream::Bend, 0});
    streams.push_back({channel.notes, ChannelStream::Note, 0});

    std::vector<ChannelRecord> records;
    for (;;) {
        Stream* first = nullptr;
        for (Stream& stream : streams) {
            if (stream.next == stream.events.size()) continue;
            if (first == nullptr ||
                stream.events[stream.next].tick < first->events[first->next].tick) {
                first = &stream;
            }
        }
        if (first == nullptr) break;
        records.push_back({first->kind, first->controller, first->events[first->next++]});
    }
    return records;
}

}  // namespace velmora
