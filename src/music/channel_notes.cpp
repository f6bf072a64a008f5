// Note-time table queries and the clock-driven advance.
#include "music/channel_notes.h"

#include <cstddef>

namespace velmora {

ChannelNotes ChannelNotes::withSlots(int32_t channel, int32_t lowestNote, int32_t slotCount) {
    ChannelNotes table;
    table.channel = channel;
    table.lowestNote = lowestNote;
    table.slotCount = slotCount;
    // A negative count, such as the -1 of a channel without notes, leaves every vector empty, so
    // hasSlot rejects every slot.
    const size_t slots = slotCount > 0 ? static_cast<size_t>(slotCount) : 0;
    table.lastHitMs.assign(slots, 0);
    table.pendingMs.assign(slots, {});
    table.hitCounts.assign(slots, 0);
    return table;
}

void ChannelNotes::update(int64_t ms) {
    nowMs = ms;
    if (slotCount <= 0) return;
    for (int32_t slot = 0; slot < slotCount; ++slot) {
        std::deque<int64_t>& pending = pendingMs[slot];
        // Drains every event due by ms. Events at 100 and 120 handled by update(150) add 2 to the
        // count and both get 150 as their hit time, so timeSince then reads 0.
        while (!pending.empty() && pending.front() <= ms) {
            lastHitMs[slot] = ms;
            hitCounts[slot] += 1;
            pending.pop_front();
        }
    }
}

int64_t ChannelNotes::timeSince(int32_t slot) const {
    if (!hasSlot(slot) || hitCounts[slot] == 0) return kNoEvent;
    // Measured from the update that consumed the event, not from the event's own time.
    return nowMs - lastHitMs[slot];
}

int64_t ChannelNotes::timeUntil(int32_t slot) const {
    if (!hasSlot(slot) || pendingMs[slot].empty()) return kNoEvent;
    // Right after an update the front lies after nowMs, so the result is positive.
    return pendingMs[slot].front() - nowMs;
}

int32_t ChannelNotes::hitCount(int32_t slot) const {
    return hasSlot(slot) ? hitCounts[slot] : 0;
}

}  // namespace velmora
