// Oscillator modes and their per-sample loops.
#include "synth/oscillator.h"

#include <algorithm>
#include <cmath>

#include "synth/dsp.h"
#include "dsp/exact_math.h"
#include "dsp/lanes.h"

namespace velmora {

namespace {

// How a mode's output y meets what the earlier oscillators left in b.
enum class Combine { kAdd, kMultiply, kReplace };

template <Combine kHow, typename T>
inline void combine(T& b, T y) {
    if constexpr (kHow == Combine::kAdd) {
        b = b + y;
    } else if constexpr (kHow == Combine::kMultiply) {
        b = y * b;
    } else {
        b = y;
    }
}

// The smallest non-zero phase fraction (one unit of the top 23 bits). An
// increment below 512 (a note far below hearing) reads as a step of 0, and a
// width below 512 as a peak at 0; the averaged rows divide by them. The
// divisions take this smallest fraction instead: with a true 0 those rows gave
// only infinities and NaN, which would silence the voice and everything after
// it for good. Nothing else changes, so every finite result stays as it was.
constexpr float kSmallestFraction = 1.0f / 8388608.0f;

// Per-call constants and running flags shared by the two averaged modes.
struct AveragingFlags {
    uint32_t phase;
    uint32_t increment;
    uint32_t width;
    bool below;    // b: the previous sample's phase was below the width
    bool wrapped;  // r: the phase wrapped between the previous sample and this one

    AveragingFlags(uint32_t phase0, int32_t inc, uint32_t w)
        : phase(phase0), increment(static_cast<uint32_t>(inc)), width(w) {
        const uint32_t previous = phase - increment;
        below = previous < width;
        wrapped = phase < increment;  // the subtraction borrowed
    }

    // Index 4b + 2r + c of the current sample; advances the phase afterwards via next().
    int row(bool current) const { return (below ? 4 : 0) | (wrapped ? 2 : 0) | (current ? 1 : 0); }

    void next(bool current) {
        const uint32_t advanced = phase + increment;
        wrapped = advanced < phase;
        phase = advanced;
        below = current;
    }
};

// The triangle's rows (see AveragingFlags), written once for a float and for
// four samples side by side.
template <typename T>
struct TriangleRows {
    T falling, rising, risingPeak, cycleEnd, peak, peakFallingEnd;
};

template <typename T, typename S>
TriangleRows<T> triangleRows(T t, S A, S C, S D, S L, S d) {
    TriangleRows<T> y;
    y.falling = A * (2.0f * t - d) + L;    // rows 0 and 6
    y.rising = C * (2.0f * t - d) + L;     // rows 1 and 5
    y.risingPeak = L - ((2.0f * t + 1.0f - d) * (1.0f - d) * A + L) * D;  // 2
    const T e3 = 1.0f + t - d;
    y.cycleEnd = L - (e3 * e3 * A - t * t * C + L) * D;  // 3
    const T e4 = t - d;
    y.peak = (A * (t * t) - C * (e4 * e4)) * D + L;  // 4
    y.peakFallingEnd = L - ((2.0f * t + 1.0f - d) * (1.0f - d) * C + L) * D;  // 7
    return y;
}

// The phases of four samples from phase on.
LaneWords phasesFrom(uint32_t phase, uint32_t increment) {
    return phase + LaneWords{0, 1, 2, 3} * increment;
}

// The averaged modes' row (see AveragingFlags) of four samples with phases P. A
// sample's row depends only on its phase: it is below the width (current), the
// one before was (phase - increment), and the phase wrapped on the way here (it
// is below the increment).
LaneInts averagedRows(LaneWords P, uint32_t increment, uint32_t width) {
    const LaneInts current = P < width;
    const LaneInts below = (P - increment) < width;
    const LaneInts wrapped = P < increment;
    return (below & 4) | (wrapped & 2) | (current & 1);
}

// dsp::phaseFraction of four phases.
Lanes phaseFractions(LaneWords P) {
    return __builtin_convertvector(__builtin_convertvector(P >> 9, LaneInts), Lanes) *
           (1.0f / 8388608.0f);
}

// b[0..3] combined with four outputs.
template <Combine kHow>
void combineFour(float* b, Lanes y) {
    Lanes here = loadLanes(b);
    combine<kHow>(here, y);
    storeLanes(b, here);
}

template <Combine kHow>
uint32_t renderTriangle(float* b, uint32_t n, uint32_t phase, int32_t increment, uint32_t width,
                        float level) {
    const float L = level;
    const float d = dsp::phaseFraction(static_cast<uint32_t>(increment));
    const float w = dsp::phaseFraction(width);
    const float A = -L / (1.0f - w);
    const float C = L / std::max(w, kSmallestFraction);
    const float D = 1.0f / std::max(d, kSmallestFraction);
    const uint32_t inc = static_cast<uint32_t>(increment);

    // Four samples at a time: every row's formula in every lane, each lane
    // keeping its own row's.
    uint32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const LaneWords P = phasesFrom(phase, inc);
        const LaneInts row = averagedRows(P, inc, width);
        const LaneInts falling = row == 0 || row == 6;
        const LaneInts rising = row == 1 || row == 5;
        const Lanes t = phaseFractions(P) - w;
        Lanes out;
        if (allLanes(falling | rising)) {
            // Within a segment, as nearly every sample is: only its straight line.
            const Lanes slope = 2.0f * t - d;
            out = falling ? A * slope + L : C * slope + L;
        } else {
            const TriangleRows<Lanes> y = triangleRows(t, A, C, D, L, d);
            out = falling  ? y.falling
                  : rising ? y.rising
                  : row == 2 ? y.risingPeak
                  : row == 3 ? y.cycleEnd
                  : row == 4 ? y.peak
                             : y.peakFallingEnd;
        }
        combineFour<kHow>(b + i, out);
        phase += 4 * inc;
    }

    AveragingFlags f(phase, increment, width);
    for (; i < n; ++i) {
        const bool current = f.phase < f.width;
        const TriangleRows<float> y = triangleRows(dsp::phaseFraction(f.phase) - w, A, C, D, L, d);
        float out;
        switch (f.row(current)) {
            case 0:  // falling part only
            case 6:  // the increment spans more than a segment: plain falling formula
                out = y.falling;
                break;
            case 1:  // cannot happen; kept for completeness
            case 5:  // rising part only
                out = y.rising;
                break;
            case 2:  // cycle end, rising part, peak
                out = y.risingPeak;
                break;
            case 3:  // cycle end
                out = y.cycleEnd;
                break;
            case 4:  // peak
                out = y.peak;
                break;
            default:  // 7: peak, falling part, cycle end
                out = y.peakFallingEnd;
                break;
        }
        combine<kHow>(b[i], out);
        f.next(current);
    }
    return f.phase;
}

template <Combine kHow>
uint32_t renderPulse(float* b, uint32_t n, uint32_t phase, int32_t increment, uint32_t width,
                     float level) {
    const float L = level;
    const float d = dsp::phaseFraction(static_cast<uint32_t>(increment));
    const float w = dsp::phaseFraction(width);
    const float K = L / std::max(d, kSmallestFraction);
    const uint32_t inc = static_cast<uint32_t>(increment);
    // Four samples at a time, as the triangle does.
    uint32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const LaneWords P = phasesFrom(phase, inc);
        const LaneInts row = averagedRows(P, inc, width);
        const Lanes p = phaseFractions(P);
        const Lanes out = (row == 0 || row == 6) ? splatLanes(-L)
                         : (row == 1 || row == 5) ? splatLanes(L)
                         : row == 2 ? splatLanes(2.0f * w * K - L)
                         : row == 3 ? 2.0f * p * K - L
                         : row == 4 ? 2.0f * (w - p) * K + L
                                    : splatLanes((2.0f * w - 2.0f) * K + L);
        combineFour<kHow>(b + i, out);
        phase += 4 * inc;
    }
    AveragingFlags f(phase, increment, width);
    for (; i < n; ++i) {
        const bool current = f.phase < f.width;
        float y;
        switch (f.row(current)) {
            case 0:
            case 6:
                y = -L;
                break;
            case 1:
            case 5:
                y = L;
                break;
            case 2:
                y = 2.0f * w * K - L;
                break;
            case 3:
                y = 2.0f * dsp::phaseFraction(f.phase) * K - L;
                break;
            case 4:
                y = 2.0f * (w - dsp::phaseFraction(f.phase)) * K + L;
                break;
            default:  // 7
                y = (2.0f * w - 2.0f) * K + L;
                break;
        }
        combine<kHow>(b[i], y);
        f.next(current);
    }
    return f.phase;
}

template <Combine kHow>
uint32_t renderSine(float* b, uint32_t n, uint32_t phase, int32_t increment, float level) {
    const uint32_t inc = static_cast<uint32_t>(increment);
    // Fold the phase into a triangle so the polynomial only sees -pi/2..pi/2.
    // Four samples at a time, each lane exactly one sample's arithmetic.
    uint32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        LaneWords u = phasesFrom(phase, inc) + 0x40000000u;
        u = u >= 0x80000000u ? ~u : u;
        const Lanes f =
            __builtin_convertvector(__builtin_convertvector(u >> 8, LaneInts), Lanes) *
            (1.0f / 8388608.0f);
        combineFour<kHow>(b + i, dsp::sinePoly(dsp::kPi * f - dsp::kPi / 2.0f) * level);
        phase += 4 * inc;
    }
    for (; i < n; ++i) {
        uint32_t u = phase + 0x40000000u;
        if (u >= 0x80000000u) u = ~u;
        const float f = static_cast<float>(u >> 8) * (1.0f / 8388608.0f);
        const float y = dsp::sinePoly(dsp::kPi * f - dsp::kPi / 2.0f) * level;
        combine<kHow>(b[i], y);
        phase += inc;
    }
    return phase;
}

template <Combine kHow>
void renderNoise(float* b, uint32_t n, Oscillator& o) {
    const float F = o.noiseCutoff;
    const float q = o.noiseDamping;
    const float L = o.level;
    uint32_t seed = o.noiseSeed;
    float low = o.noiseLow;
    float band = o.noiseBand;
    for (uint32_t i = 0; i < n; ++i) {
        seed = seed * 0x0BB38435u + 0x3619636Bu;
        const float white = 2.0f * dsp::phaseFraction(seed) - 1.0f;
        low = low + F * band;
        const float high = white - q * band - low;
        band = band + F * high;
        const float y = (band + q * (high + low)) * L;
        combine<kHow>(b[i], y);
    }
    o.noiseSeed = seed;
    o.noiseLow = low;
    o.noiseBand = band;
}

}  // namespace

void renderNoiseLanes(Oscillator* const* o, float* const* b, int count, uint32_t n) {
    const Lanes F = gatherLanes<Lanes>(o, count, &Oscillator::noiseCutoff);
    const Lanes q = gatherLanes<Lanes>(o, count, &Oscillator::noiseDamping);
    const Lanes L = gatherLanes<Lanes>(o, count, &Oscillator::level);
    LaneWords seed = gatherLanes<LaneWords>(o, count, &Oscillator::noiseSeed);
    Lanes low = gatherLanes<Lanes>(o, count, &Oscillator::noiseLow);
    Lanes band = gatherLanes<Lanes>(o, count, &Oscillator::noiseBand);
    float y[4 * dsp::kMaxBlockLength];
    for (uint32_t i = 0; i < n; ++i) {
        seed = seed * 0x0BB38435u + 0x3619636Bu;
        const Lanes white = 2.0f * phaseFractions(seed) - 1.0f;
        low = low + F * band;
        const Lanes high = white - q * band - low;
        band = band + F * high;
        storeLanes(y + 4 * i, (band + q * (high + low)) * L);
    }
    for (int l = 0; l < count; ++l) {
        o[l]->noiseSeed = seed[l];
        o[l]->noiseLow = low[l];
        o[l]->noiseBand = band[l];
        float* out = b[l];
        if (o[l]->flags & 1) {
            for (uint32_t i = 0; i < n; ++i) combine<Combine::kMultiply>(out[i], y[4 * i + l]);
        } else {
            for (uint32_t i = 0; i < n; ++i) combine<Combine::kAdd>(out[i], y[4 * i + l]);
        }
    }
}

namespace {

template <Combine kHow>
uint32_t renderPhaseModulated(float* b, uint32_t n, uint32_t phase, int32_t increment,
                              float level) {
    const uint32_t inc = static_cast<uint32_t>(increment);
    for (uint32_t i = 0; i < n; ++i) {
        const float p = dsp::phaseFraction(phase);
        const float angle = dsp::kTwoPi * (2.0f * b[i] + 1.0f + p);
        const float y = dsp::sineOf(angle) * level;
        combine<kHow>(b[i], y);
        phase += inc;
    }
    return phase;
}

template <Combine kHow>
void renderAux(float* b, uint32_t n, const float* bus, float level) {
    for (uint32_t i = 0; i < n; ++i) {
        const float y = (bus[2 * i] + bus[2 * i + 1]) * level * 0.6f;
        combine<kHow>(b[i], y);
    }
}

// Dispatch on the mode with the combination fixed at compile time.
template <Combine kHow>
void renderMode(Oscillator& o, float* b, uint32_t n, const float* auxBus1, const float* auxBus2) {
    switch (o.waveform & 7) {
        case 1:
            o.phase = renderTriangle<kHow>(b, n, o.phase, o.increment, o.width, o.level);
            break;
        case 2:
            o.phase = renderPulse<kHow>(b, n, o.phase, o.increment, o.width, o.level);
            break;
        case 3:
            o.phase = renderSine<kHow>(b, n, o.phase, o.increment, o.level);
            break;
        case 4:
            renderNoise<kHow>(b, n, o);
            break;
        case 5:
            o.phase = renderPhaseModulated<kHow>(b, n, o.phase, o.increment, o.level);
            break;
        case 6:
            renderAux<kHow>(b, n, auxBus1, o.level);
            break;
        case 7:
            renderAux<kHow>(b, n, auxBus2, o.level);
            break;
        default:
            break;
    }
}

}  // namespace

void Oscillator::reset(uint32_t seed) {
    phase = 0;
    noiseLow = 0.0f;
    noiseBand = 0.0f;
    noiseSeed = seed;
}

void Oscillator::setup(float waveformByte, float flagsByte, float coarse, float fine,
                       float widthByte, float levelByte) {
    waveform = dsp::roundToInt(waveformByte);
    flags = dsp::roundToInt(flagsByte);
    pitchOffset = (coarse - 64.0f) + (fine - 64.0f) / 128.0f;
    updatePitch();
    level = levelByte / 128.0f;
    const float w = widthByte / 128.0f;
    width = dsp::fractionToPhase(w);
    // Width 128, reachable only through modulation, leaves the noise filter no
    // damping at all: white noise then piles up in it without end, and a moving
    // cutoff pumps it faster still. It keeps the damping of width 127.
    const float damping = 1.0f - std::sqrt(w);
    noiseDamping = damping > 0.0f ? damping : 1.0f - std::sqrt(127.0f / 128.0f);
}

void Oscillator::updatePitch() {
    noiseCutoff = dsp::e10(pitchOffset + 64.0f, cutoffMemo) * dsp::gRate.rateRatio;
    const float step = pitchMemo((note + pitchOffset - 60.0f) / 12.0f) * dsp::gRate.pitchBase;
    // 2^31 is the first float past INT32_MAX; hold the pitch there instead of
    // letting the conversion wrap into a meaningless (or negative) increment.
    increment = step >= 2147483648.0f ? INT32_MAX : dsp::roundToInt(step);
}

void Oscillator::render(float* b, uint32_t n, const float* auxBus1, const float* auxBus2) {
    const int mode = waveform & 7;
    if (flags & 1) {
        renderMode<Combine::kMultiply>(*this, b, n, auxBus1, auxBus2);
    } else if (mode >= 5) {
        renderMode<Combine::kReplace>(*this, b, n, auxBus1, auxBus2);
    } else {
        renderMode<Combine::kAdd>(*this, b, n, auxBus1, auxBus2);
    }
}

}  // namespace velmora
