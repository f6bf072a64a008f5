// Sample-rate constants and the arbitrary-angle sine.
#include "synth/dsp.h"

#include <cstring>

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
    SampleRateConstants rate;
    rate.sampleRate = sampleRate;
    rate.pitchBase = 261.62558f * 2147483648.0f / sr;
    rate.rateRatio = 44100.0f / sr;
    const float shelfAngle = kTwoPi * 150.0f / sr;
    rate.shelfSin = exact::sin(shelfAngle);
    rate.shelfCos = exact::cos(shelfAngle);
    rate.blockLength = static_cast<uint32_t>(roundToInt(128.0f * sr / 44100.0f + 0.5f));
    rate.blockReciprocal = 1.0f / static_cast<float>(rate.blockLength);
    rate.dcPole = 1.0f - 126.0f / sr;
    // Written only when they change: a synthesizer initialised beside one that
    // renders on another thread (a song prepared off the audio thread) then
    // only reads what that one reads.
    if (std::memcmp(&rate, &gRate, sizeof rate) != 0) gRate = rate;
}

}  // namespace velmora::dsp
