// Reverb. A block whose arithmetic produced an underflow (a value too small for
// a normal float) means the tail has decayed into the denormal range, where
// every operation is slow; the reverb then clears itself instead of crawling on.
#include "synth/reverb.h"

#include <cfenv>
#include <cmath>
#include <cstring>

#include "synth/dsp.h"

namespace velmora {

namespace {

constexpr float kCombBase[Reverb::kCombs] = {0.96638459f, 0.95818639f, 0.95378393f, 0.95093316f};
constexpr float kAllPassBase[Reverb::kAllPasses] = {0.99426007f, 0.99804473f};

constexpr uint32_t lineOffset(int line) {
    uint32_t offset = 0;
    for (int i = 0; i < line; ++i) offset += Reverb::kLineLength[i];
    return offset;
}

static_assert(lineOffset(2 * Reverb::kLinesPerSide) == Reverb::kTotalLineLength);

}  // namespace

void Reverb::reset() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }

void Reverb::clear() {
    std::memset(index, 0, sizeof(index));
    std::memset(combState, 0, sizeof(combState));
    std::memset(highPassState, 0, sizeof(highPassState));
    std::memset(lines, 0, sizeof(lines));
}

void Reverb::setup(const float* g) {
    const float t = 64.0f / (g[0] + 1.0f);
    const float x = t * t * dsp::gRate.rateRatio;
    for (int n = 0; n < kCombs; ++n) combGain[n] = std::pow(kCombBase[n], x);
    for (int m = 0; m < kAllPasses; ++m) allPassGain[m] = std::pow(kAllPassBase[m], x);
    damping = g[1] / 128.0f * dsp::gRate.rateRatio;
    const float hp = g[2] / 128.0f;
    highPass = hp * hp * hp * hp * dsp::gRate.rateRatio;
    inputGain = g[3] / 128.0f;
}

void Reverb::process(const float* bus, float* master, uint32_t frameCount) {
    // The units run one after the other over the whole block: each comb, then
    // each all-pass, then the high-pass. Every value is computed exactly as in a
    // sample-by-sample walk; only the loop nesting differs.
    std::feclearexcept(FE_UNDERFLOW);
    float input[dsp::kMaxBlockLength];
    float acc[dsp::kMaxBlockLength];
    const float gain = inputGain;
    const float damp = damping;
    for (uint32_t i = 0; i < frameCount; ++i) input[i] = bus[i] * gain + dsp::kAntiDenormal;
    for (int side = 0; side < 2; ++side) {
        const int first = side * kLinesPerSide;
        float* line = lines + lineOffset(first);
        for (int n = 0; n < kCombs; ++n) {
            const uint32_t length = kLineLength[first + n];
            const float k = combGain[n];
            uint32_t at = index[first + n];
            float s = combState[side * kCombs + n];
            // Combs 1 and 3 take the input as it is, 2 and 4 inverted.
            const bool inverted = (n & 1) != 0;
            for (uint32_t i = 0; i < frameCount; ++i) {
                const float y = line[at];
                const float x = inverted ? -input[i] : input[i];
                s = s + damp * (y * k + x - s);
                line[at] = s;
                at = (at + 1 == length) ? 0 : at + 1;
                acc[i] = (n == 0) ? s : acc[i] + s;
            }
            index[first + n] = at;
            combState[side * kCombs + n] = s;
            line += length;
        }
        for (int m = 0; m < kAllPasses; ++m) {
            const uint32_t length = kLineLength[first + kCombs + m];
            const float g = allPassGain[m];
            uint32_t at = index[first + kCombs + m];
            for (uint32_t i = 0; i < frameCount; ++i) {
                const float b = line[at];
                const float v = acc[i] + g * b;
                line[at] = v;
                acc[i] = b - g * v;
                at = (at + 1 == length) ? 0 : at + 1;
            }
            index[first + kCombs + m] = at;
            line += length;
        }
        const float h = highPass;
        float z = highPassState[side];
        for (uint32_t i = 0; i < frameCount; ++i) {
            z = z + h * (acc[i] - z);
            master[2 * i + side] += acc[i] - z;
        }
        highPassState[side] = z;
    }
    if (std::fetestexcept(FE_UNDERFLOW)) clear();
}

}  // namespace velmora
