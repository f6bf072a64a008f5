// The end of the show: the sound fades to silence over the show's last 2 s, as
// the picture goes black, instead of stopping on a cut. Applied to what the
// listener hears (the live output and a captured video's sound), never to the
// song itself (--wav renders the song as it is).
#pragma once

#include <cstdint>

namespace velmora {

// At 44100 Hz: the fade starts at song time 109.5 s and reaches silence at
// 111.5 s, where the show ends.
constexpr uint64_t kEndFadeStartFrame = 4828950;
constexpr uint64_t kEndFadeFrames = 88200;

// The fade's gain for the song frame (counted from song time 0): 1 before the
// fade, falling in a straight line to 0 at its end, 0 from there on.
float endFadeGain(uint64_t songFrame);

// Scales frameCount interleaved stereo frames in place by the fade's gain; the
// first of them is songFrame firstSongFrame. Does nothing before the fade.
void applyEndFade(float* interleavedStereo, uint32_t frameCount, uint64_t firstSongFrame);

}  // namespace velmora
