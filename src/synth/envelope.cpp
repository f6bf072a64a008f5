// Envelope coefficients and the per-block state machine.
#include "synth/envelope.h"
#include "dsp/exact_math.h"

#include <cmath>

namespace velmora {

void Envelope::setup(float attack, float decay, float sustain, float slope, float release,
                     float gainByte) {
    // Each memo gives 2 to the power of its argument. Attack 0 adds 2^7 = 128 and reaches the top
    // in one block; attack 128 adds 2^-5 = 0.03125, which takes 4096 blocks from 0.
    attackStep = attackMemo(7.0f - 0.09375f * attack);
    // Decay 0 gives a factor of 0, so the next decay tick drops straight to sustain. Decay 128
    // gives 1 - 2^-11, and release uses the same mapping.
    decayFactor = 1.0f - decayMemo(-11.0f * decay / 128.0f);
    sustainLevel = sustain;
    // Slope 64 gives exactly 1, a flat sustain.
    slopeFactor = slopeMemo((slope - 64.0f) * 0.0019375f);
    releaseFactor = 1.0f - releaseMemo(-11.0f * release / 128.0f);
    gain = gainByte / 128.0f;
}

void Envelope::applySilenceRule() {
    if (level <= kSilence) {
        level = 0.0f;
        state = kOff;
    }
}

void Envelope::attackStepNow() {
    state = kAttack;
    level += attackStep;
    if (level >= 128.0f) {
        level = 128.0f;
        state = kDecay;
    }
}

void Envelope::releaseStepNow() {
    state = kRelease;
    level *= releaseFactor;
    applySilenceRule();
}

void Envelope::tick(int32_t gate) {
    if (gate == 0) {
        if (state == kOff) {
            level = 0.0f;
        } else {
            // From attack, decay or sustain the release starts in this same tick.
            releaseStepNow();
        }
    } else {
        // A held gate from off or release restarts the attack from the current level, not from 0.
        switch (state) {
            case kOff:
            case kRelease:
                attackStepNow();
                break;
            case kAttack:
                attackStepNow();
                break;
            case kDecay:
                level *= decayFactor;
                // With sustain 0 the decay settles only once the product is exactly 0.
                if (level <= sustainLevel) {
                    level = sustainLevel;
                    state = kSustain;
                } else {
                    applySilenceRule();
                }
                break;
            default:  // sustain
                level *= slopeFactor;
                applySilenceRule();
                // A rising slope is capped at 128.
                if (state != kOff && level >= 128.0f) level = 128.0f;
                break;
        }
    }
    output = level * gain;
}

}  // namespace velmora
