// Stereo delay. Both taps ride on a triangle of the modulation phase; the 64-bit
// product of triangle and depth gives whole samples and a fraction, read by
// linear interpolation. The right tap sits one sample further back than the left.
#include "synth/stereo_delay.h"

#include <cmath>
#include <cstring>

#include "synth/dsp.h"

namespace velmora {

namespace {

// Reads one tap: the line at write - time - modulation (minus one more sample on
// the right side), interpolated between two neighbours.
inline float readTap(const float* line, uint32_t mask, uint32_t writeIndex, int32_t time,
                     uint32_t phase, int32_t depth, uint32_t extraDelay) {
    uint32_t tri = phase * 2u;
    if (phase >= 0x80000000u) tri = ~tri;
    const uint64_t product = static_cast<uint64_t>(tri) * static_cast<uint32_t>(depth);
    const uint32_t whole = static_cast<uint32_t>(product >> 32);
    const float fraction = dsp::phaseFraction(static_cast<uint32_t>(product));
    const uint32_t j = (writeIndex - static_cast<uint32_t>(time) - whole - extraDelay) & mask;
    const float a = line[j];
    const float b = line[(j + 1) & mask];
    return a + (1.0f - fraction) * (b - a);
}

}  // namespace

void StereoDelay::init(float* left, float* right, uint32_t lineMask) {
    leftLine = left;
    rightLine = right;
    mask = lineMask;
    std::memset(left, 0, sizeof(float) * (lineMask + 1));
    std::memset(right, 0, sizeof(float) * (lineMask + 1));
    writeIndex = 0;
    modulationPhase = 0;
}

void StereoDelay::setup(const float* d, float timeStep) {
    wet = (d[0] - 64.0f) / 64.0f;
    dry = 1.0f - std::fabs(wet);
    // Byte 128, reachable only through modulation, would make the feedback
    // exactly 1: a loop that never loses energy, so every echo piles onto the
    // last until the line overflows. It keeps the feedback of byte 127.
    const float fb = (d[1] - 64.0f) / 64.0f;
    feedback = fb < 1.0f ? fb : (127.0f - 64.0f) / 64.0f;
    timeLeft = dsp::roundToInt(d[2] * timeStep);
    timeRight = dsp::roundToInt(d[3] * timeStep);
    modulationStep =
        static_cast<uint32_t>(dsp::roundToInt(dsp::e10(d[4]) * 1973915.5f * dsp::gRate.rateRatio));
    modulationDepth = dsp::roundToInt(d[5] / 128.0f * 1023.0f);
    const int32_t offset = dsp::roundToInt((d[6] - 64.0f) / 128.0f * 2147483648.0f);
    modulationPhaseOffset = static_cast<uint32_t>(offset) * 2u;
}

void StereoDelay::processChannel(float* frames, uint32_t frameCount) {
    if (wet == 0.0f) return;
    float* const lineL = leftLine;
    float* const lineR = rightLine;
    const uint32_t m = mask;
    const float fb = feedback, w = wet, dr = dry;
    uint32_t write = writeIndex;
    uint32_t phase = modulationPhase;
    for (uint32_t i = 0; i < frameCount; ++i) {
        const float aL = frames[2 * i] + dsp::kAntiDenormal;
        const float aR = frames[2 * i + 1] + dsp::kAntiDenormal;
        const float tapR =
            readTap(lineR, m, write, timeRight, phase + modulationPhaseOffset, modulationDepth, 1u);
        lineR[write] = aR + fb * tapR;
        const float outR = w * tapR + dr * aR;
        const float tapL = readTap(lineL, m, write, timeLeft, phase, modulationDepth, 0u);
        lineL[write] = aL + fb * tapL;
        const float outL = w * tapL + dr * aL;
        frames[2 * i] = outL;
        frames[2 * i + 1] = outR;
        phase += modulationStep;
        write = (write + 1) & m;
    }
    writeIndex = write;
    modulationPhase = phase;
}

void StereoDelay::processGlobal(const float* bus, float* master, uint32_t frameCount) {
    if (wet == 0.0f) return;
    float* const lineL = leftLine;
    float* const lineR = rightLine;
    const uint32_t m = mask;
    const float fb = feedback, w = wet;
    uint32_t write = writeIndex;
    uint32_t phase = modulationPhase;
    for (uint32_t i = 0; i < frameCount; ++i) {
        const float a = bus[i] + dsp::kAntiDenormal;
        const float tapR =
            readTap(lineR, m, write, timeRight, phase + modulationPhaseOffset, modulationDepth, 1u);
        lineR[write] = a + fb * tapR;
        const float tapL = readTap(lineL, m, write, timeLeft, phase, modulationDepth, 0u);
        lineL[write] = a + fb * tapL;
        master[2 * i] += w * tapL;
        master[2 * i + 1] += w * tapR;
        phase += modulationStep;
        write = (write + 1) & m;
    }
    writeIndex = write;
    modulationPhase = phase;
}

}  // namespace velmora
