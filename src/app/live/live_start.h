// The live show's start on one time base: the passes are built between the two
// calls below, and the sound and the show clock start together after the build,
// so that however long it takes, the first frame's show time is the song time
// the listener hears. A start later than 0 is a seek: the tables are stepped to
// it along the frame grid from a whole-song scan, as --frame and the authoring
// mode's seeks do.
#pragma once

#include <cstdint>

namespace velmora {

class Music;

// Frame rate of the grid the tables are stepped along to the start.
inline constexpr int32_t kLiveTableFps = 60;

// Before the build, on a loaded music: the silent scan through the whole song.
// No sound starts.
void prepareLiveShow(Music& music);

// After the build: starts the sound at startMs (withAudio: through the audio
// device) and steps the tables to the song time the picture follows there
// (startMs less --av-offset). Returns the clock reading of show time 0: the
// moment the listener hears song time 0 by the device's latency.
int64_t startLiveShow(Music& music, int64_t startMs, bool withAudio);

}  // namespace velmora
