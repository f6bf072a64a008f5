// The frame grid of the offline modes and the note tables stepped along it, as
// the live loop steps them: a frame is drawn with the tables as the previous
// frame's update left them, and each frame's update is at its own show time.
// Offline there is no output latency, so song time is show time.
#pragma once

#include <cstdint>

namespace velmora {

class Music;

// Show time in nanoseconds of frame `index` of a grid whose frame 0 lies at
// firstSeconds, fps frames a second; negative indices are the frames before it.
int64_t gridFrameNs(double firstSeconds, int64_t index, int32_t fps);

class FrameGridSync {
public:
    // The music's tables must be freshly built (nothing consumed yet).
    FrameGridSync(Music& music, double firstSeconds, int32_t fps);

    int64_t frameNs(int64_t index) const { return gridFrameNs(firstSeconds_, index, fps_); }

    // Runs the table updates of every grid frame up to and including `index`
    // that has not run yet, from the first frame at show time 0 or later on. So
    // before drawing frame k, updateThrough(k - 1) leaves the tables exactly as
    // a capture from the show's start at this frame rate would.
    void updateThrough(int64_t index);

private:
    int64_t frameMs(int64_t index) const { return frameNs(index) / 1'000'000; }
    // The first grid frame, not before `from`, whose update consumes an event due
    // at dueMs.
    int64_t firstFrameReaching(int64_t dueMs, int64_t from) const;

    Music& music_;
    double firstSeconds_;
    int32_t fps_;
    int64_t next_;  // the grid frame whose update runs next
};

// Sets the music's tables afresh from its latest pre-scan, then steps them along
// a grid of fps frames a second whose frame 0 lies at songSeconds, through every
// frame before it: the tables a show played from the start at that frame rate
// draws that frame with. The one way the offline modes, the authoring mode's
// seeks and the live show's --start reach a song time; the pre-scan must have
// run through the whole song.
void stepTablesTo(Music& music, double songSeconds, int32_t fps);

}  // namespace velmora
