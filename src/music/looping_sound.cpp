// LoopingSound: the live render cut at the loop's end frame.
#include "music/looping_sound.h"

#include <algorithm>

#include "music/music.h"
#include "music/song_player.h"

namespace velmora {

void LoopingSound::setLoop(int64_t startMs, int64_t endMs) {
    looping_ = endMs > startMs;
    startMs_ = static_cast<int32_t>(startMs);
    // The player's own conversion from its unit (ms) to frames, as its seek uses.
    endFrame_ = static_cast<uint64_t>(endMs) * Music::kSampleRate / 1000;
}

void LoopingSound::render(float* frames, uint32_t frameCount) {
    while (frameCount > 0) {
        uint32_t count = frameCount;
        // Past the song's last event the player still plays (its sound dies
        // away) and the loop still wraps it; only a paused player stands.
        if (looping_ && player_.state() != PlayState::Stopped) {
            if (player_.framePosition() >= endFrame_) {
                // The seek runs here, on the feeder, so that the wrap falls on
                // the loop's frame and not on whenever the main thread looks.
                player_.seek(startMs_);
                // A player that cannot seek would wrap for ever.
                if (player_.framePosition() >= endFrame_) looping_ = false;
                continue;
            }
            count = static_cast<uint32_t>(
                std::min<uint64_t>(count, endFrame_ - player_.framePosition()));
        }
        Music::liveRenderCallback(&player_, frames, static_cast<int32_t>(count));
        frames += 2 * size_t{count};
        frameCount -= count;
    }
}

void LoopingSound::renderCallback(void* context, float* frames, int32_t frameCount) {
    static_cast<LoopingSound*>(context)->render(frames, static_cast<uint32_t>(frameCount));
}

}  // namespace velmora
