// Control-rate LFO ticked once per block: saw, triangle, square, sine or a random
// step that draws a new value whenever its phase wraps (or after a key sync).
// Optional key sync and one-shot. The output spans the amount (plus an offset for
// bipolar), in parameter units, so it serves directly as a modulation source.
#pragma once

#include <cstdint>

namespace velmora {

struct Lfo {
    float output = 0.0f;
    int32_t waveform = 0;    // processing uses waveform AND 7
    int32_t keySync = 0;     // non-zero: note on restarts the phase
    int32_t oneShot = 0;     // non-zero: stop at the end of the first cycle
    uint32_t phaseStep = 0;  // per block, a full cycle is 2^32
    uint32_t phase = 0;
    uint32_t startPhase = 0;
    float amount = 0.0f;       // negative for polarity 1
    float offset = 0.0f;       // -amount/2 for bipolar
    uint32_t randomState = 0;  // random-step value, drawn from lfo_seed.h at voice reset
    uint32_t lastPhase = 0;    // phase of the previous random-step tick

    // Waveform, key sync, one-shot, rate, start phase, polarity, amount as floats 0..128.
    // Leaves the phase alone.
    void setup(float waveformParam, float sync, float once, float rate, float startPhaseParam,
               float polarity, float amountParam);
    // Note on with key sync: restart, and make a random step draw at its next tick.
    void keySyncRestart();
    void tick();
};

}  // namespace velmora
