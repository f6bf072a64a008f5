// Resonator design, the speech sample-rate constants and the noise generator.
#include "speech/resonator.h"

#include <bit>
#include <cstring>

#include "dsp/exact_math.h"

namespace velmora::speech {

SpeechRateConstants gSpeechRate;

void setSpeechSampleRate(uint32_t sampleRate) {
    const float pi = 4.0f * exact::atan(1.0f);
    const float rate = static_cast<float>(sampleRate);
    const float w = 2.0f * pi / rate;
    const float k = -pi / rate;
    // Written only when they change, as the synthesizer's rate constants.
    if (std::memcmp(&w, &gSpeechRate.w, sizeof w) != 0) gSpeechRate.w = w;
    if (std::memcmp(&k, &gSpeechRate.k, sizeof k) != 0) gSpeechRate.k = k;
}

float levelToGain(float level) {
    return exact::exp2((level - 70.0f) / 6.0f);
}

void designResonator(float frequencyHz, float bandwidthHz, float gain, float* abc) {
    const float r = exact::exp(gSpeechRate.k * bandwidthHz);
    const float c = -(r * r);
    const float b = 2.0f * r * exact::cos(gSpeechRate.w * frequencyHz);
    abc[0] = gain * (1.0f - b - c);
    abc[1] = b;
    abc[2] = c;
}

float SpeechNoise::draw() {
    seed = seed * 196314165u + 907633515u;
    // Exponent of 2 with 23 random mantissa bits: a float from 2 to 4.
    const float u = std::bit_cast<float>((seed >> 9) | 0x40000000u) - 3.0f;
    memory = u + 0.75f * memory;
    return 0.25f * memory;
}

}  // namespace velmora::speech
