// The authoring mode's live output: the show's sound (the song with its end
// fade) and a loop that the feeder wraps on the loop's exact end frame, so the
// music goes back to the loop's start sample-aligned, whatever the buffer size.
#pragma once

#include <cstdint>

namespace velmora {

class SongPlayer;

class LoopingSound {
public:
    explicit LoopingSound(SongPlayer& player) : player_(player) {}

    // Song time [startMs, endMs) plays over and over: at the frame of endMs the
    // player seeks to startMs (the frame the player's own seek lands on). With
    // the device open, call between AudioOut::lock and unlock.
    void setLoop(int64_t startMs, int64_t endMs);
    void clearLoop() { looping_ = false; }

    // Fills frameCount stereo frames: the player's output with the end fade,
    // wrapped at the loop's end.
    void render(float* frames, uint32_t frameCount);
    // AudioOut's callback; context is the LoopingSound.
    static void renderCallback(void* context, float* frames, int32_t frameCount);

private:
    SongPlayer& player_;
    bool looping_ = false;
    int32_t startMs_ = 0;
    uint64_t endFrame_ = 0;  // song frame the loop wraps at
};

}  // namespace velmora
