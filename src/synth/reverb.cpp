// Reverb. A block whose arithmetic produced an underflow (a value too small for
// a normal float) means the tail has decayed into the denormal range, where
// every operation is slow; the reverb then clears itself instead of crawling on.
#include "synth/reverb.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstring>

#include "synth/dsp.h"
#include "dsp/exact_math.h"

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

void Reverb::reset() {
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
}

void Reverb::clear() {
    std::memset(index, 0, sizeof(index));
    std::memset(combState, 0, sizeof(combState));
    std::memset(highPassState, 0, sizeof(highPassState));
    std::memset(lines, 0, sizeof(lines));
}

void Reverb::setup(const float* g) {
    const float t = 64.0f / (g[0] + 1.0f);
    const float x = t * t * dsp::gRate.rateRatio;
    for (int n = 0; n < kCombs; ++n) combGain[n] = exact::pow(kCombBase[n], x);
    for (int m = 0; m < kAllPasses; ++m) allPassGain[m] = exact::pow(kAllPassBase[m], x);
    damping = g[1] / 128.0f * dsp::gRate.rateRatio;
    const float hp = g[2] / 128.0f;
    highPass = hp * hp * hp * hp * dsp::gRate.rateRatio;
    inputGain = g[3] / 128.0f;
}

namespace {

#if defined(FE_UNDERFLOW)
// The processor's own underflow flag: a product is simply a product.
inline float product(float a, float b, bool&) {
    return a * b;
}
inline void clearUnderflow(bool&) {
    std::feclearexcept(FE_UNDERFLOW);
}
inline bool underflowed(bool) {
    return std::fetestexcept(FE_UNDERFLOW) != 0;
}
#else
// A target without floating-point flags (WebAssembly): each product raises the
// flag the way the x86 processor does, when its result is inexact and tiny after
// rounding; a sum or difference whose result is that small is always exact and
// raises nothing. The product itself is the same float either way.
inline float product(float a, float b, bool& underflow) {
    const double exact = static_cast<double>(a) * static_cast<double>(b);
    const float rounded = static_cast<float>(exact);
    // Below this the product rounds, with an unbounded exponent, under FLT_MIN.
    constexpr double kTiny = 0x1.ffffffp-127;  // FLT_MIN x (1 - 2^-25)
    if (static_cast<double>(rounded) != exact && std::fabs(exact) < kTiny) underflow = true;
    return rounded;
}
inline void clearUnderflow(bool& underflow) {
    underflow = false;
}
inline bool underflowed(bool underflow) {
    return underflow;
}
#endif

}  // namespace

void Reverb::process(const float* bus, float* master, uint32_t frameCount) {
    bool underflow = false;
    clearUnderflow(underflow);
    // States and indices live in locals for the block: the twelve recursions of a
    // sample are independent of each other, so they can overlap in the CPU.
    float* line[2 * kLinesPerSide];
    uint32_t at[2 * kLinesPerSide];
    for (int l = 0; l < 2 * kLinesPerSide; ++l) {
        line[l] = lines + lineOffset(l);
        at[l] = index[l];
    }
    float s[2 * kCombs];
    for (int c = 0; c < 2 * kCombs; ++c) s[c] = combState[c];
    float z[2] = {highPassState[0], highPassState[1]};
    const float gain = inputGain;
    const float damp = damping;
    const float h = highPass;

    // The frames go in runs that end where the next line wraps, so that within a
    // run every line's position simply steps on.
    for (uint32_t i = 0; i < frameCount;) {
        uint32_t run = frameCount - i;
        for (int l = 0; l < 2 * kLinesPerSide; ++l) run = std::min(run, kLineLength[l] - at[l]);
        float* here[2 * kLinesPerSide];
        for (int l = 0; l < 2 * kLinesPerSide; ++l) here[l] = line[l] + at[l];
        for (uint32_t j = 0; j < run; ++j, ++i) {
            const float x = product(bus[i], gain, underflow) + dsp::kAntiDenormal;
            for (int side = 0; side < 2; ++side) {
                const int first = side * kLinesPerSide;
                float acc = 0.0f;
                for (int n = 0; n < kCombs; ++n) {
                    float& state = s[side * kCombs + n];
                    float& slot = here[first + n][j];
                    // Combs 1 and 3 take the input as it is, 2 and 4 inverted.
                    const float input = (n & 1) ? -x : x;
                    state = state + product(damp, product(slot, combGain[n], underflow) + input - state,
                                                   underflow);
                    slot = state;
                    acc = (n == 0) ? state : acc + state;
                }
                for (int m = 0; m < kAllPasses; ++m) {
                    float& slot = here[first + kCombs + m][j];
                    const float b = slot;
                    const float v = acc + product(allPassGain[m], b, underflow);
                    slot = v;
                    acc = b - product(allPassGain[m], v, underflow);
                }
                z[side] = z[side] + product(h, acc - z[side], underflow);
                master[2 * i + side] += acc - z[side];
            }
        }
        for (int l = 0; l < 2 * kLinesPerSide; ++l) {
            at[l] += run;
            if (at[l] == kLineLength[l]) at[l] = 0;
        }
    }

    for (int l = 0; l < 2 * kLinesPerSide; ++l) index[l] = at[l];
    for (int c = 0; c < 2 * kCombs; ++c) combState[c] = s[c];
    highPassState[0] = z[0];
    highPassState[1] = z[1];
    if (underflowed(underflow)) clear();
}

}  // namespace velmora
