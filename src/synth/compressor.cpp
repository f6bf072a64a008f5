// Compressor. The detector gives one value per side and frame, in units of the
// threshold; the gain stage reads the delayed signal from the lookahead line and
// smooths the gain toward the target the detector asks for.
#include "synth/compressor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "synth/dsp.h"
#include "dsp/finite.h"
#include "dsp/exact_math.h"

namespace velmora {

namespace {

constexpr float kPeakDecay = 0.9998f;
constexpr float kRmsNormal = 0.011048543f;  // 1 / sqrt(8192)

// Detector and gain stage in one walk over the block, per detector mode. The
// recursions (envelope or running sums, the lookahead line, both gains) are
// independent of each other, so they overlap in the CPU.
template <int kDetector>
void compress(Compressor& c, float* frames, uint32_t frameCount) {
    constexpr int32_t kRmsMask = static_cast<int32_t>(Compressor::kRmsFrames - 1);
    const float reciprocal = c.thresholdReciprocal;
    const float ratio = c.ratio;
    const float outputGain = c.outputGain;
    const float attack = c.attack;
    const float release = c.release;
    const int32_t lookahead = c.lookahead;
    float peakL = c.peakLeft, peakR = c.peakRight;
    float sumL = c.rmsSumLeft, sumR = c.rmsSumRight;
    int32_t rms = c.rmsIndex;
    float gains[2] = {c.gainLeft, c.gainRight};
    int32_t k = c.lookaheadIndex;
    float* const window = c.rmsWindow;

    for (uint32_t i = 0; i < frameCount; ++i) {
        const float left = frames[2 * i];
        const float right = frames[2 * i + 1];
        float detector[2];
        if constexpr (kDetector == 0) {  // peak, linked
            peakL =
                std::max(std::fabs((left + right) / 2.0f), peakL * kPeakDecay + dsp::kAntiDenormal);
            detector[0] = detector[1] = peakL * reciprocal;
        } else if constexpr (kDetector == 1) {  // RMS, linked
            const float m = (left + right) / 2.0f + dsp::kAntiDenormal;
            const float square = m * m;
            // Rounding can leave the running sum a hair below zero after a loud
            // passage; its square root would then poison the gain for good.
            sumL = std::max(sumL - window[rms] + square, 0.0f);
            window[rms] = square;
            rms = (rms + 1) & kRmsMask;
            detector[0] = detector[1] = std::sqrt(sumL) * kRmsNormal * reciprocal;
        } else if constexpr (kDetector == 2) {  // peak, per side
            peakL = std::max(std::fabs(left), peakL * kPeakDecay + dsp::kAntiDenormal);
            peakR = std::max(std::fabs(right), peakR * kPeakDecay + dsp::kAntiDenormal);
            detector[0] = peakL * reciprocal;
            detector[1] = peakR * reciprocal;
        } else {  // RMS, per side
            const float ml = left + dsp::kAntiDenormal;
            const float mr = right + dsp::kAntiDenormal;
            const float sl = ml * ml;
            const float sr = mr * mr;
            sumL = std::max(sumL - window[2 * rms] + sl, 0.0f);
            sumR = std::max(sumR - window[2 * rms + 1] + sr, 0.0f);
            window[2 * rms] = sl;
            window[2 * rms + 1] = sr;
            rms = (rms + 1) & kRmsMask;
            detector[0] = std::sqrt(sumL) * kRmsNormal * reciprocal;
            detector[1] = std::sqrt(sumR) * kRmsNormal * reciprocal;
        }

        // Both sides share the lookahead index sequence; the line holds
        // lookahead + 1 frames.
        float* const slot = &c.lookaheadLine[2 * k];
        k = k + 1;
        if (k > lookahead) k = 0;
        const float input[2] = {left, right};
        for (int side = 0; side < 2; ++side) {
            const float delayed = slot[side];
            slot[side] = input[side] * reciprocal;
            const float d = detector[side];
            const float target = d < 1.0f ? 1.0f : 1.0f / (1.0f + (d - 1.0f) * ratio);
            float& g = gains[side];
            const float factor = target < g ? attack : release;
            g = g + (target - g) * factor;
            frames[2 * i + side] = delayed * outputGain * g;
        }
    }

    c.peakLeft = peakL;
    c.peakRight = peakR;
    c.rmsSumLeft = sumL;
    c.rmsSumRight = sumR;
    c.rmsIndex = rms;
    c.gainLeft = gains[0];
    c.gainRight = gains[1];
    c.lookaheadIndex = k;
}

}  // namespace

void Compressor::initialState() {
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    mode = 2;
    // No mode word is negative, so the first setup always counts as a change and
    // starts from unity gain. A previous word of 0 would leave a first setup in
    // word 0 (peak, linked) with the zero gains, fading in over about 300 ms.
    previousMode = kNoMode;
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
        (dsp::roundToInt(c[2]) != 0 ? 1.0f : threshold) * exact::exp2((c[8] - 64.0f) / 16.0f);
    ratio = c[5] / 128.0f;
    attack = exact::exp2(-12.0f * c[6] / 128.0f);
    release = exact::exp2(-16.0f * c[7] / 128.0f);
}

void Compressor::process(float* frames, uint32_t frameCount) {
    if (isOff()) return;
    switch (mode & 3) {
        case 0:
            compress<0>(*this, frames, frameCount);
            break;
        case 1:
            compress<1>(*this, frames, frameCount);
            break;
        case 2:
            compress<2>(*this, frames, frameCount);
            break;
        default:
            compress<3>(*this, frames, frameCount);
            break;
    }
}

void Compressor::clearState() {
    lookaheadIndex = 0;
    rmsIndex = 0;
    peakLeft = peakRight = 0.0f;
    rmsSumLeft = rmsSumRight = 0.0f;
    gainLeft = gainRight = 1.0f;
    std::memset(lookaheadLine, 0, sizeof(lookaheadLine));
    std::memset(rmsWindow, 0, sizeof(rmsWindow));
}

bool Compressor::stateIsFinite() const {
    return allFinite({peakLeft, peakRight, rmsSumLeft, rmsSumRight, gainLeft, gainRight});
}

}  // namespace velmora
