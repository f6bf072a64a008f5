// The note-time table of one channel: for each note slot, the times of its
// events still to come, when the last one was consumed and how many were.
// Advanced by the clock on the main thread; read by the music-sync uniforms.
#pragma once

#include <cstdint>
#include <deque>
#include <limits>
#include <unordered_map>
#include <vector>

namespace velmora {

// The answer to a time query for a slot that has no such event.
inline constexpr int64_t kNoEvent = std::numeric_limits<int64_t>::max();

struct ChannelNotes {
    int32_t slotCount = -1;          // highest - lowest note + 1; -1 for a channel without notes
    int32_t channel = -1;            // channel index 0-15; -1 in an empty table
    int32_t lowestNote = -1;         // slot = note - lowestNote; -1 in an empty table
    int64_t nowMs = 0;               // song time of the last update
    std::vector<int64_t> lastHitMs;  // per slot: nowMs of the update that consumed its latest event
    std::vector<std::deque<int64_t>>
        pendingMs;                   // per slot: event times not yet consumed, ascending
    std::vector<int32_t> hitCounts;  // per slot: events consumed

    // A table with slotCount empty slots for the given channel and note range.
    static ChannelNotes withSlots(int32_t channel, int32_t lowestNote, int32_t slotCount);

    // Moves to song time ms and consumes every event due at or before it. All
    // events that fell due since the last update count as hit at ms.
    void update(int64_t ms);

    // nowMs - time of the update that consumed the slot's latest event;
    // kNoEvent before the slot's first event.
    int64_t timeSince(int32_t slot) const;
    // Time from nowMs to the slot's next event; kNoEvent when none is left.
    int64_t timeUntil(int32_t slot) const;
    int32_t hitCount(int32_t slot) const;

    // A slot outside the table (or any slot of an empty table) answers as an
    // empty slot does: kNoEvent for the times, 0 for the count.
    bool hasSlot(int32_t slot) const { return slot >= 0 && slot < slotCount; }
};

using ChannelTables = std::unordered_map<int32_t, ChannelNotes>;

// Builds one table per channel that occurs in events (note messages with
// channel, note and timeMs, in emission order, so ascending in time). A table
// of a channel that does not occur is left as it is.
template <class Events>
void buildChannelTables(const Events& events, ChannelTables& channels) {
    struct Range {
        int32_t lowest = std::numeric_limits<int32_t>::max();
        int32_t highest = std::numeric_limits<int32_t>::min();
    };
    std::unordered_map<int32_t, Range> ranges;
    for (const auto& event : events) {
        Range& range = ranges[event.channel];
        if (event.note < range.lowest) range.lowest = event.note;
        if (event.note > range.highest) range.highest = event.note;
    }
    for (const auto& [channel, range] : ranges) {
        channels[channel] =
            ChannelNotes::withSlots(channel, range.lowest, range.highest - range.lowest + 1);
    }
    for (const auto& event : events) {
        ChannelNotes& table = channels[event.channel];
        table.pendingMs[event.note - table.lowestNote].push_back(event.timeMs);
    }
}

}  // namespace velmora
