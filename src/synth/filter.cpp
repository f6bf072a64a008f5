// State-variable and ladder recursions of the voice and shaper filter.
#include "synth/filter.h"

#include <algorithm>

#include "synth/dsp.h"
#include "dsp/finite.h"

namespace velmora {

namespace {

// Where b - b^3/6 comes back to zero; past it the cubic runs away.
constexpr float kLadderLimit = 2.449489742783178f;  // sqrt(6)

// Damping of resonance 127, the least the state-variable modes run with.
constexpr float kMinDamping = 1.0f / 128.0f;

// The values match the mode numbers 1..5 that Filter::process dispatches on.
enum class SvfOutput { kLow = 1, kBand = 2, kHigh = 3, kNotch = 4, kAll = 5 };

// Stride 2 lets one side of interleaved stereo be filtered in place. The recursion runs twice per
// input sample and the output comes from the second pass. The anti-denormal offset enters with the
// input and is taken out of low once per sample.
template <SvfOutput kOut>
void processSvf(Filter& f, const float* in, float* out, uint32_t n) {
    const float F = f.cutoff;
    const float q = f.damping;
    const uint32_t stride = static_cast<uint32_t>(f.stride);
    float low = f.low;
    float band = f.band;
    for (uint32_t i = 0; i < n; ++i) {
        const float x = in[i * stride] + dsp::kAntiDenormal;
        low = low + F * band - dsp::kAntiDenormal;
        float high = x - q * band - low;
        band = band + F * high;
        low = low + F * band;
        high = x - q * band - low;
        band = band + F * high;
        float y;
        if constexpr (kOut == SvfOutput::kLow) {
            y = low;
        } else if constexpr (kOut == SvfOutput::kBand) {
            y = band;
        } else if constexpr (kOut == SvfOutput::kHigh) {
            y = high;
        } else if constexpr (kOut == SvfOutput::kNotch) {
            y = high + low;
        } else {
            // Summed high, band, low from left to right; the lane version keeps this order so its
            // per-lane sum rounds the same way.
            y = high + band + low;
        }
        out[i * stride] = y;
    }
    f.low = low;
    f.band = band;
}

template <bool kHighPass>
void processLadder(Filter& f, const float* in, float* out, uint32_t n) {
    const float p = f.ladderP;
    const float c = f.ladderC;
    const float k = f.ladderK;
    const uint32_t stride = static_cast<uint32_t>(f.stride);
    float b0 = f.b0, b1 = f.b1, b2 = f.b2, b3 = f.b3, b4 = f.b4;
    for (uint32_t i = 0; i < n; ++i) {
        const float x = in[i * stride];
        for (int pass = 0; pass < 2; ++pass) {
            // Each stage mixes its new and previous input with p and its own last output with c.
            // On the second pass b0 already holds x.
            const float drive = x + dsp::kAntiDenormal - k * b4;
            const float n1 = (drive + b0) * p + b1 * c;
            const float n2 = (n1 + b1) * p + b2 * c;
            const float n3 = (n2 + b2) * p + b3 * c;
            float n4 = (n3 + b3) * p + b4 * c;
            n4 = std::clamp(n4, -kLadderLimit, kLadderLimit);
            // With the clamp the cubic stays bounded: 1 gives 1 - 1/6 = 0.8333, and anything past
            // sqrt(6), for example 3, lands at 0.
            n4 = n4 - n4 * n4 * n4 / 6.0f - dsp::kAntiDenormal;
            b0 = x;
            b1 = n1;
            b2 = n2;
            b3 = n3;
            b4 = n4;
        }
        // The high-pass is the input minus the ladder's low-pass output.
        out[i * stride] = kHighPass ? x - b4 : b4;
    }
    f.b0 = b0;
    f.b1 = b1;
    f.b2 = b2;
    f.b3 = b3;
    f.b4 = b4;
}

}  // namespace

void Filter::reset() {
    low = 0.0f;
    band = 0.0f;
    b0 = b1 = b2 = b3 = b4 = 0.0f;
    stride = 1;
}

bool Filter::stateIsFinite() const {
    return allFinite({low, band, b0, b1, b2, b3, b4});
}

void Filter::setup(float modeParam, float cutoffParam, float resonanceParam) {
    // Rounded with ties to even, so 6.5 selects the ladder low-pass 6.
    mode = dsp::roundToInt(modeParam);
    const float F = dsp::e10(cutoffParam, cutoffMemo) * dsp::gRate.rateRatio;
    // Only the selected family's coefficients are written; the other family's keep their last
    // values.
    if ((mode & 7) < 6) {
        cutoff = F;
        // Resonance 128 (reachable only through modulation) would leave no damping
        // at all: a lossless loop that a moving cutoff pumps up to infinity within
        // seconds. It keeps the damping of resonance 127 instead.
        damping = std::max(1.0f - resonanceParam / 128.0f, kMinDamping);
    } else {
        // Example at 44100 Hz with cutoff 128: F = 1, g = 0.25, p = 0.4, c = 0.2 and h = 0.75, and
        // resonance 128 gives k = 4 * 2.275 = 9.1.
        const float g = F / 4.0f;
        const float p = g + 0.8f * g * (1.0f - g);
        ladderC = 1.0f - 2.0f * p;
        ladderP = p;
        const float h = 1.0f - g;
        ladderK = 4.0f * (resonanceParam / 128.0f) * (1.0f + 0.5f * h * (g + 5.6f * (h * h)));
    }
}

void Filter::process(const float* in, float* out, uint32_t n) {
    switch (mode & 7) {
        case 0:
            // Off copies only when out differs from in, stepping by the stride like the other
            // modes.
            if (in != out) {
                for (uint32_t i = 0; i < n; ++i) out[i * stride] = in[i * stride];
            }
            break;
        case 1:
            processSvf<SvfOutput::kLow>(*this, in, out, n);
            break;
        case 2:
            processSvf<SvfOutput::kBand>(*this, in, out, n);
            break;
        case 3:
            processSvf<SvfOutput::kHigh>(*this, in, out, n);
            break;
        case 4:
            processSvf<SvfOutput::kNotch>(*this, in, out, n);
            break;
        case 5:
            processSvf<SvfOutput::kAll>(*this, in, out, n);
            break;
        case 6:
            processLadder<false>(*this, in, out, n);
            break;
        default:
            processLadder<true>(*this, in, out, n);
            break;
    }
}

}  // namespace velmora
