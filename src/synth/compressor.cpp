// Compressor. The detector runs over the block first and leaves one value per
// side and frame, in units of the threshold; the gain stage then reads the
// delayed signal from the lookahead line and smooths the gain toward its target.
#include "synth/compressor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "synth/dsp.h"

namespace velmora {

namespace {

constexpr float kPeakDecay = 0.9998f;
constexpr float kRmsNormal = 0.011048543f;  // 1 / sqrt(8192)
constexpr int32_t kOffBit = 4;

// The gain stage over the block, both sides in one walk: they share the
// lookahead index sequence and their gain recursions are independent.
inline void applyGain(Compressor& c, float* frames, uint32_t frameCount, const float* detector) {
    const float reciprocal = c.thresholdReciprocal;
    const float ratio = c.ratio;
    const float outputGain = c.outputGain;
    const float attack = c.attack;
    const float release = c.release;
    const int32_t lookahead = c.lookahead;
    float gains[2] = {c.gainLeft, c.gainRight};
    int32_t k = c.lookaheadIndex;
    for (uint32_t i = 0; i < frameCount; ++i) {
        float* const slot = &c.lookaheadLine[2 * k];
        k = k + 1;
        if (k > lookahead) k = 0;
        for (int side = 0; side < 2; ++side) {
            const float delayed = slot[side];
            slot[side] = frames[2 * i + side] * reciprocal;
            const float d = detector[2 * i + side];
            const float target = d < 1.0f ? 1.0f : 1.0f / (1.0f + (d - 1.0f) * ratio);
            float& g = gains[side];
            const float factor = target < g ? attack : release;
            g = g + (target - g) * factor;
            frames[2 * i + side] = delayed * outputGain * g;
        }
    }
    c.gainLeft = gains[0];
    c.gainRight = gains[1];
    c.lookaheadIndex = k;
}

}  // namespace

void Compressor::initialState() {
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    mode = 2;
}

void Compressor::setup(const float* c) {
    const int32_t modeByte = dsp::roundToInt(c[0]);
    int32_t word = ((modeByte - 1) & 5) + 2 * dsp::roundToInt(c[1]);
    // A mode byte of 0 means off whatever the stereo byte: without this a stereo
    // byte of 2 or more would carry the off bit away (0 with stereo 2 gives 9).
    if (modeByte == 0) word |= kOffBit;
    mode = word;
    if (mode != previousMode) {
        previousMode = mode;
        peakLeft = 0.0f;
        peakRight = 0.0f;
        rmsSumLeft = 0.0f;
        rmsSumRight = 0.0f;
        std::memset(rmsWindow, 0, sizeof(rmsWindow));
        gainLeft = 1.0f;
        gainRight = 1.0f;
    }
    // Parameters stay within 0..128 (at most 5645 samples); a malformed song byte
    // above that must still not reach past the end of the line.
    lookahead = std::min(dsp::roundToInt(c[3] * 44.1f), static_cast<int32_t>(kLookaheadFrames) - 1);
    const float threshold = 8.0f * dsp::e10(c[4]);
    thresholdReciprocal = 1.0f / threshold;
    outputGain =
        (dsp::roundToInt(c[2]) != 0 ? 1.0f : threshold) * std::exp2f((c[8] - 64.0f) / 16.0f);
    ratio = c[5] / 128.0f;
    attack = std::exp2f(-12.0f * c[6] / 128.0f);
    release = std::exp2f(-16.0f * c[7] / 128.0f);
}

void Compressor::process(float* frames, uint32_t frameCount, float* scratch) {
    if (mode & kOffBit) return;
    const float reciprocal = thresholdReciprocal;
    switch (mode & 3) {
        case 0: {  // peak, linked
            float e = peakLeft;
            for (uint32_t i = 0; i < frameCount; ++i) {
                const float x = std::fabs((frames[2 * i] + frames[2 * i + 1]) / 2.0f);
                e = std::max(x, e * kPeakDecay + dsp::kAntiDenormal);
                const float d = e * reciprocal;
                scratch[2 * i] = d;
                scratch[2 * i + 1] = d;
            }
            peakLeft = e;
            break;
        }
        case 1: {  // RMS, linked
            float sum = rmsSumLeft;
            int32_t k = rmsIndex;
            for (uint32_t i = 0; i < frameCount; ++i) {
                const float m = (frames[2 * i] + frames[2 * i + 1]) / 2.0f + dsp::kAntiDenormal;
                const float square = m * m;
                // Rounding can leave the running sum a hair below zero after a
                // loud passage; its square root would then poison the gain for good.
                sum = std::max(sum - rmsWindow[k] + square, 0.0f);
                rmsWindow[k] = square;
                k = (k + 1) & static_cast<int32_t>(kRmsFrames - 1);
                const float d = std::sqrt(sum) * kRmsNormal * reciprocal;
                scratch[2 * i] = d;
                scratch[2 * i + 1] = d;
            }
            rmsSumLeft = sum;
            rmsIndex = k;
            break;
        }
        case 2: {  // peak, per side
            float el = peakLeft, er = peakRight;
            for (uint32_t i = 0; i < frameCount; ++i) {
                el = std::max(std::fabs(frames[2 * i]), el * kPeakDecay + dsp::kAntiDenormal);
                er = std::max(std::fabs(frames[2 * i + 1]), er * kPeakDecay + dsp::kAntiDenormal);
                scratch[2 * i] = el * reciprocal;
                scratch[2 * i + 1] = er * reciprocal;
            }
            peakLeft = el;
            peakRight = er;
            break;
        }
        default: {  // RMS, per side
            float sumL = rmsSumLeft, sumR = rmsSumRight;
            int32_t k = rmsIndex;
            for (uint32_t i = 0; i < frameCount; ++i) {
                const float ml = frames[2 * i] + dsp::kAntiDenormal;
                const float mr = frames[2 * i + 1] + dsp::kAntiDenormal;
                const float sl = ml * ml;
                const float sr = mr * mr;
                sumL = std::max(sumL - rmsWindow[2 * k] + sl, 0.0f);
                sumR = std::max(sumR - rmsWindow[2 * k + 1] + sr, 0.0f);
                rmsWindow[2 * k] = sl;
                rmsWindow[2 * k + 1] = sr;
                k = (k + 1) & static_cast<int32_t>(kRmsFrames - 1);
                scratch[2 * i] = std::sqrt(sumL) * kRmsNormal * reciprocal;
                scratch[2 * i + 1] = std::sqrt(sumR) * kRmsNormal * reciprocal;
            }
            rmsSumLeft = sumL;
            rmsSumRight = sumR;
            rmsIndex = k;
            break;
        }
    }
    applyGain(*this, frames, frameCount, scratch);
}

}  // namespace velmora
