// LiveSound: the feeder's stage, the loop's wrap by a copy, and the handover.
#include "music/live_sound.h"

#include <algorithm>
#include <utility>

#include "music/music.h"

namespace velmora {

LiveSound::LiveSound(SongPlayer& player)
    : current_(std::make_unique<Stage>()), stage_(current_.get()) {
    current_->player = &player;
}

void LiveSound::publish(std::unique_ptr<Stage> stage, std::unique_ptr<SongPlayer> outgoingPlayer) {
    collect();
    stage_.store(stage.get());
    // Every callback that read the old stage began before the store above, so
    // it is counted here (both sequentially consistent); once that many
    // callbacks are done, none can be using it.
    const uint64_t begun = callbacksBegun_.load();
    retired_.push_back({std::move(current_), std::move(outgoingPlayer), begun});
    current_ = std::move(stage);
}

void LiveSound::collect() {
    const uint64_t done = callbacksDone_.load(std::memory_order_acquire);
    std::erase_if(retired_, [done](const Retired& r) { return r.callbacksBegun <= done; });
}

void LiveSound::render(float* frames, uint32_t frameCount) {
    callbacksBegun_.fetch_add(1);
    const Stage* stage = stage_.load();
    if (stage != seen_) {
        seen_ = stage;
        looping_ = stage->loopStart != nullptr;
    }
    SongPlayer& player = *stage->player;
    while (frameCount > 0) {
        uint32_t count = frameCount;
        // Past the song's last event the player still plays (its sound dies
        // away) and the loop still wraps it; only a paused player stands.
        if (looping_ && player.state() != PlayState::Stopped) {
            if (player.framePosition() >= stage->loopEndFrame) {
                // Here, on the feeder, so that the wrap falls on the loop's
                // frame; a copy, so that it costs less than a buffer's render.
                player.restoreState(*stage->loopStart);
                if (player.framePosition() >= stage->loopEndFrame) looping_ = false;
                continue;
            }
            count = static_cast<uint32_t>(
                std::min<uint64_t>(count, stage->loopEndFrame - player.framePosition()));
        }
        Music::liveRenderCallback(&player, frames, static_cast<int32_t>(count));
        frames += 2 * size_t{count};
        frameCount -= count;
    }
    callbacksDone_.fetch_add(1, std::memory_order_release);
}

void LiveSound::renderCallback(void* context, float* frames, int32_t frameCount) {
    static_cast<LiveSound*>(context)->render(frames, static_cast<uint32_t>(frameCount));
}

}  // namespace velmora
