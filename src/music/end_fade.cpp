// The show's end-of-show fade: a straight gain ramp, one step per frame.
#include "music/end_fade.h"

namespace velmora {

float endFadeGain(uint64_t songFrame) {
    if (songFrame < kEndFadeStartFrame) return 1.0f;
    const uint64_t into = songFrame - kEndFadeStartFrame;
    if (into >= kEndFadeFrames) return 0.0f;
    // Computed from the frame each time (not accumulated), so the gain is the
    // same whichever way the output is split into calls.
    return static_cast<float>(static_cast<double>(kEndFadeFrames - into) /
                              static_cast<double>(kEndFadeFrames));
}

void applyEndFade(float* interleavedStereo, uint32_t frameCount, uint64_t firstSongFrame) {
    if (interleavedStereo == nullptr) return;
    if (firstSongFrame + frameCount <= kEndFadeStartFrame) return;
    for (uint32_t i = 0; i < frameCount; ++i) {
        const float gain = endFadeGain(firstSongFrame + i);
        interleavedStereo[2 * i] *= gain;
        interleavedStereo[2 * i + 1] *= gain;
    }
}

}  // namespace velmora
