// Control-rate ADSR envelope with a sustain slope, ticked once per block. Levels
// run 0..128 so the output can serve directly as a modulation source.
#pragma once

#include <cstdint>

#include "dsp/exact_math.h"

namespace velmora {

struct Envelope {
    enum State : int32_t { kOff = 0, kAttack = 1, kDecay = 2, kSustain = 3, kRelease = 4 };

    // Below this the envelope is silent and switches off: 2^-13.
    static constexpr float kSilence = 0.0001220703125f;

    float output = 0.0f;  // level * gain
    int32_t state = kOff;
    float level = 0.0f;          // 0..128
    float attackStep = 0.0f;     // added per block
    float decayFactor = 0.0f;    // per block
    float sustainLevel = 0.0f;   // 0..128
    float slopeFactor = 0.0f;    // per block while sustaining (> 1 rises, < 1 falls)
    float releaseFactor = 0.0f;  // per block
    float gain = 0.0f;
    exact::Exp2Memo attackMemo, decayMemo, slopeMemo, releaseMemo;

    // Attack, decay, sustain, slope, release, gain bytes as floats 0..128.
    void setup(float attack, float decay, float sustain, float slope, float release,
               float gainByte);
    // One block with the voice's gate (non-zero = key held).
    void tick(int32_t gate);

private:
    void attackStepNow();
    void releaseStepNow();
    void applySilenceRule();
};

}  // namespace velmora
