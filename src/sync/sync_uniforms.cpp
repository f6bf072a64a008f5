// Note-time tables to the feed's music-sync values.
#include "sync/sync_uniforms.h"

#include "music/music.h"

namespace velmora {

dudarud::SyncSource syncSourceOf(const ChannelNotes& channel4, const ChannelNotes& channel11) {
    dudarud::SyncSource sync;
    // Each of channel 4's slots 0 and 1 gives three values: the time until its next hit, its hit
    // count and the time since its last hit.
    for (int32_t slot = 0; slot < 2; ++slot) {
        sync.channel4UntilMs[slot] = channel4.timeUntil(slot);
        sync.channel4Hits[slot] = channel4.hitCount(slot);
        sync.channel4SinceMs[slot] = channel4.timeSince(slot);
    }
    // Channel 11 contributes only its slot 0's time since, plus its hit counts.
    sync.channel11SinceMs = channel11.timeSince(0);
    sync.channel11Hits = channel11.hitCounts;
    return sync;
}

// Looks up both channels and hands them to the overload above.
dudarud::SyncSource syncSourceOf(Music& music) {
    const ChannelNotes& channel4 = music.channel(4);
    const ChannelNotes& channel11 = music.channel(11);
    return syncSourceOf(channel4, channel11);
}

}  // namespace velmora
