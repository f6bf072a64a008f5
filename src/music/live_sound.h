// What the feeder plays live: the current song player with the end fade, a loop
// that wraps by copying back the state saved at its start, and a new player taken
// at a block boundary. The main thread hands every change over as one record
// through an atomic pointer, so the feeder never waits, locks or allocates for
// it; what a change replaced is freed on the main thread once the feeder is past it.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "music/song_player.h"

namespace velmora {

class LiveSound {
public:
    // What the feeder plays; published whole and never changed afterwards.
    struct Stage {
        SongPlayer* player = nullptr;
        // The state at the loop's start (null: no loop) and the song frame the
        // loop wraps at.
        std::unique_ptr<const SongPlayer::State> loopStart;
        uint64_t loopEndFrame = 0;
    };

    explicit LiveSound(SongPlayer& player);
    LiveSound(const LiveSound&) = delete;
    LiveSound& operator=(const LiveSound&) = delete;

    // Main thread. From the feeder's next callback on, it plays stage; the
    // previous stage (and outgoingPlayer, the player it played, when that goes
    // too) is freed by a later publish or collect, once no callback can be
    // using it any more.
    void publish(std::unique_ptr<Stage> stage,
                 std::unique_ptr<SongPlayer> outgoingPlayer = nullptr);
    // Frees what the feeder has left behind.
    void collect();
    // The stage last published.
    const Stage& stage() const { return *current_; }
    // Stages (and players) published over and not yet freed.
    size_t retiredCount() const { return retired_.size(); }

    // Feeder: fills frameCount stereo frames from the current stage's player,
    // wrapped at the loop's end.
    void render(float* frames, uint32_t frameCount);
    // AudioOut's callback; context is the LiveSound.
    static void renderCallback(void* context, float* frames, int32_t frameCount);

private:
    struct Retired {
        std::unique_ptr<Stage> stage;
        std::unique_ptr<SongPlayer> player;
        uint64_t callbacksBegun;  // a callback up to this one may still use it
    };

    std::unique_ptr<Stage> current_;  // owned here, read by the feeder through stage_
    std::atomic<Stage*> stage_;
    std::vector<Retired> retired_;
    // Counted by the feeder at the start and the end of every callback.
    std::atomic<uint64_t> callbacksBegun_{0};
    std::atomic<uint64_t> callbacksDone_{0};
    // The feeder's own: the stage its last callback played and whether its loop
    // still wraps (a loop whose start lies at or after its end would wrap for ever).
    const Stage* seen_ = nullptr;
    bool looping_ = false;
};

}  // namespace velmora
