// Two-pole resonator of the speech filter bank, its design from frequency,
// bandwidth and gain, and the level-to-gain rule of the frame records.
#pragma once

#include <cstdint>

namespace velmora::speech {

// Process-wide constants of the speech filter, written by setSpeechSampleRate
// (the last sample rate wins, as for the synthesizer's own constants).
struct SpeechRateConstants {
    float w = 0.0f;        // 2 pi / sample rate: radians per sample per Hz
    float k = 0.0f;        // -pi / sample rate: pole radius exponent per Hz of bandwidth
    float output[3] = {};  // the fixed output resonator (A, B, C)
};

extern SpeechRateConstants gSpeechRate;

void setSpeechSampleRate(uint32_t sampleRate);

// Level in steps to gain: 6 steps double it, level 70 is gain 1.
float levelToGain(float level);

// Writes (A, B, C) of a resonator at frequencyHz with bandwidthHz and the given
// gain at DC: r = exp(k W), C = -r^2, B = 2 r cos(w F), A = G (1 - B - C).
void designResonator(float frequencyHz, float bandwidthHz, float gain, float* abc);

// y = A v + B y1 + C y2. The coefficients live outside so that the speech filter
// can glide them sample by sample.
struct Resonator {
    float y1 = 0.0f;
    float y2 = 0.0f;

    float step(const float* abc, float v) {
        const float y = abc[0] * v + abc[1] * y1 + abc[2] * y2;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// White noise from a 32-bit linear congruential generator, coloured by a
// one-pole low-pass (pole 0.75).
struct SpeechNoise {
    uint32_t seed = 0;
    float memory = 0.0f;

    float draw();
};

}  // namespace velmora::speech
