// Live start-up: the scan before the build, sound and clock on one reading after.
#include "app/live/live_start.h"

#include <algorithm>

#include "sync/frame_grid.h"
#include "music/music.h"

namespace velmora {

void prepareLiveShow(Music& music) {
    music.scanWholeSong();
}

int64_t startLiveShow(Music& music, int64_t startMs, bool withAudio) {
    music.startSound(startMs, withAudio);
    const int64_t tablesMs = std::max<int64_t>(startMs - music.avOffsetMs(), 0);
    stepTablesTo(music, static_cast<double>(tablesMs) / 1000.0, kLiveTableFps);
    return music.heardZeroNs();
}

}  // namespace velmora
