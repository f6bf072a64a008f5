// Stepping the note tables along an offline frame grid.
#include "sync/frame_grid.h"

#include <algorithm>
#include <cmath>

#include "music/music.h"

namespace velmora {
namespace {

// The earliest event still waiting in any table; kNoEvent when none is left.
int64_t nextDueMs(const Music& music) {
    int64_t due = kNoEvent;
    for (const auto& [ch, table] : music.channels()) {
        for (const auto& pending : table.pendingMs) {
            if (!pending.empty()) due = std::min(due, pending.front());
        }
    }
    return due;
}

}  // namespace

int64_t gridFrameNs(double firstSeconds, int64_t index, int32_t fps) {
    // Rounded to whole nanoseconds, so that the same moment reached from another
    // first frame of the same grid (a capture's frame k and --frame of its time)
    // lands on the same nanosecond.
    return std::llround((firstSeconds + static_cast<double>(index) / fps) * 1.0e9);
}

FrameGridSync::FrameGridSync(Music& music, double firstSeconds, int32_t fps)
    : music_(music), firstSeconds_(firstSeconds), fps_(fps) {
    // The grid's first frame at show time 0 or later: updates before it would
    // consume nothing, as in the live show's first 200 ms.
    next_ = static_cast<int64_t>(std::ceil(-firstSeconds * fps));
    while (frameNs(next_ - 1) >= 0) --next_;
    while (frameNs(next_) < 0) ++next_;
}

int64_t FrameGridSync::firstFrameReaching(int64_t dueMs, int64_t from) const {
    const double guess = std::ceil((static_cast<double>(dueMs) / 1000.0 - firstSeconds_) * fps_);
    int64_t index = std::max<int64_t>(from, static_cast<int64_t>(guess));
    while (index > from && frameMs(index - 1) >= dueMs) --index;
    while (frameMs(index) < dueMs) ++index;
    return index;
}

void FrameGridSync::updateThrough(int64_t index) {
    while (next_ <= index) {
        // An update that consumes nothing only moves the tables' time, which
        // the next update moves again: only the updates that consume events and
        // the last one need to run, and they give the same tables.
        const int64_t due = nextDueMs(music_);
        int64_t step = index;
        if (due != kNoEvent && frameMs(index) >= due) step = firstFrameReaching(due, next_);
        music_.advanceTo(frameMs(step));
        next_ = step + 1;
    }
}

void stepTablesTo(Music& music, double songSeconds, int32_t fps) {
    music.rebuildTables();
    FrameGridSync grid(music, songSeconds, fps);
    grid.updateThrough(-1);
}

}  // namespace velmora
