// Sample-rate constants and the arbitrary-angle sine.
#include "synth/dsp.h"
#include "dsp/exact_math.h"

namespace velmora::dsp {

SampleRateConstants gRate;

float sineOf(float x) {
    const float r = x - kTwoPi * std::truncf(x / kTwoPi);
    float y;
    if (r <= kPi / 2.0f) {
        y = r;
    } else if (r <= 3.0f * kPi / 2.0f) {
        y = kPi - r;
    } else {
        y = r - kTwoPi;
    }
    return sinePoly(y);
}

void setSampleRate(uint32_t sampleRate) {
    const float sr = static_cast<float>(sampleRate);
    gRate.sampleRate = sampleRate;
    gRate.pitchBase = 261.62558f * 2147483648.0f / sr;
    gRate.rateRatio = 44100.0f / sr;
    const float shelfAngle = kTwoPi * 150.0f / sr;
    gRate.shelfSin = exact::sin(shelfAngle);
    gRate.shelfCos = exact::cos(shelfAngle);
    gRate.blockLength = static_cast<uint32_t>(roundToInt(128.0f * sr / 44100.0f + 0.5f));
    gRate.blockReciprocal = 1.0f / static_cast<float>(gRate.blockLength);
    gRate.dcPole = 1.0f - 126.0f / sr;
}

}  // namespace velmora::dsp
