// One channel's insert effects and its sends: aux returns, DC blocker,
// compressor, bass shelf, shaper, DC blocker and delay in one of two orders, then
// the reverb, delay, aux and master sends.
#pragma once

#include <cstdint>

#include "synth/bass_shelf.h"
#include "synth/compressor.h"
#include "synth/shaper.h"
#include "synth/stereo_dc_blocker.h"
#include "synth/stereo_delay.h"

namespace velmora {

// Where a channel strip sends its block: the interleaved master buffer, the
// mono reverb and delay buses and the two stereo aux buses, one block each.
struct MixBuses {
    float* master;
    float* reverb;
    float* delay;
    float* aux1;
    float* aux2;
};

struct ChannelStrip {
    float outputLevel;  // gain into the master buffer
    float reverbSend;   // gain of left + right into the reverb bus (includes the output level)
    float delaySend;    // gain of left + right into the delay bus (includes the output level)
    float aux1Send;
    float aux2Send;
    float aux1Return;  // gain with which aux bus 1 is added into the channel
    float aux2Return;
    int32_t effectOrder;  // 0: shaper, DC blocker, delay; otherwise delay first
    StereoDcBlocker dcBlocker1;
    BassShelf bassShelf;
    Shaper shaper;
    StereoDcBlocker dcBlocker2;
    StereoDelay delay;
    Compressor compressor;

    // Start state: delay on the given 2048-sample lines, cleared; shaper reset;
    // compressor in its initial state; DC blockers cleared. The bass shelf keeps
    // whatever the record holds (zero after the synth's initialisation).
    void reset(float* delayLeft, float* delayRight);
    // q0..q28: the channel parameters (patch bytes 59..87 after modulation).
    void setup(const float* q);
    // Runs the strip over frameCount interleaved frames of the channel buffer in
    // place and mixes the result into the buses. Returns false when the block
    // or a recursion of the strip turned non-finite: the strip then clears its
    // states and lines (clearState) and sends this block as silence, so one
    // bad value cannot silence the buses for the rest of the song.
    bool process(float* channel, uint32_t frameCount, const MixBuses& buses);
    // Every recursion, delay line and the compressor's detector and lookahead
    // to their start state; parameters and coefficients stay.
    void clearState();
};

}  // namespace velmora
