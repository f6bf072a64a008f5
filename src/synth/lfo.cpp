// LFO coefficients, waveforms and the per-block tick.
#include "synth/lfo.h"

#include "synth/dsp.h"

namespace velmora {

void Lfo::setup(float waveformParam, float sync, float once, float rate, float startPhaseParam,
                float polarity, float amountParam) {
    waveform = dsp::roundToInt(waveformParam);
    keySync = dsp::roundToInt(sync);
    oneShot = dsp::roundToInt(once);
    phaseStep = static_cast<uint32_t>(dsp::roundToInt(dsp::e10(rate) * 1073741824.0f));
    startPhase = dsp::fractionToPhase(startPhaseParam / 128.0f);
    const float A = amountParam;
    const int32_t pol = dsp::roundToInt(polarity);
    offset = pol == 2 ? -A / 2.0f : 0.0f;
    amount = pol == 1 ? -A : A;
}

void Lfo::keySyncRestart() {
    phase = startPhase;
    lastPhase = 0xFFFFFFFFu;
}

void Lfo::tick() {
    const uint32_t f = phase;
    float value;
    switch (waveform & 7) {
        case 1: {  // triangle: rises over the first half cycle, falls over the second
            uint32_t u = 2u * f;
            if (f >= 0x80000000u) u = ~u;
            value = static_cast<float>(u) / 4294967296.0f;
            break;
        }
        case 2:  // square
            value = f < 0x80000000u ? 0.0f : 1.0f - 1.0f / 8388608.0f;
            break;
        case 3:  // sine
            value = 0.5f + 0.5f * dsp::sineOf(dsp::kTwoPi * static_cast<float>(f) / 4294967296.0f);
            break;
        case 4:  // random step: a new value whenever the phase went backwards
            if (f < lastPhase) randomState = randomState * 0x0BB38435u + 0x3619636Bu;
            lastPhase = f;
            value = dsp::phaseFraction(randomState);
            break;
        default:  // saw
            value = dsp::phaseFraction(f);
            break;
    }
    output = value * amount + offset;
    const uint32_t advanced = phase + phaseStep;
    // A one-shot LFO parks at the very end of its cycle.
    phase = (advanced < phase && oneShot != 0) ? 0xFFFFFFFFu : advanced;
}

}  // namespace velmora
