// Shaper types: saturation, clipping, crushing, sample-and-hold and filters.
#include "synth/shaper.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>

#include "synth/dsp.h"
#include "dsp/exact_math.h"
#include "synth/filter_lanes.h"
#include "dsp/lanes.h"

namespace velmora {

namespace {

// The two branches of the arctangent approximation for a = |z|, a2 = a^2,
// a4 = a2^2, written once for a float and for four floats side by side. The
// two carry slightly different constants (...57974 and ...597974); each belongs
// to its own branch.
template <typename T>
T atanBelowOne(T a, T a2, T a4) {
    return a * (1.0f + 0.43157974f * a2) / (1.0f + 0.76443945f * a2 + 0.05831938f * a4);
}

template <typename T>
T atanFromOne(T a, T a2, T a4) {
    return dsp::kPi / 2.0f - a * (a2 + 0.431597974f) / (a4 + 0.76443945f * a2 + 0.05831938f);
}

}  // namespace

float atanApprox(float z) {
    const float a = std::fabs(z);
    const float a2 = a * a;
    const float a4 = a2 * a2;
    const float y = a < 1.0f ? atanBelowOne(a, a2, a4) : atanFromOne(a, a2, a4);
    return std::signbit(z) ? -y : y;
}

void Shaper::reset() {
    holdPhase = 0;
    heldLeft = 0.0f;
    heldRight = 0.0f;
    filterA.reset();
    filterB.reset();
}

void Shaper::setup(float typeParam, float driveParam, float amount, float extra) {
    type = dsp::roundToInt(typeParam);
    drive = exact::exp2((driveParam - 32.0f) / 16.0f);
    const float D = drive;
    switch (type & 15) {
        case 0:
            break;
        case 1:
            level = amount / (128.0f * exact::atan(D));
            bias = (extra - 64.0f) / 64.0f * D;
            break;
        case 2:
            level = amount / 128.0f;
            bias = (extra - 64.0f) / 64.0f * D;
            break;
        case 3:
            crushStep = dsp::roundToInt(256.0f * amount + 1.0f);
            crushScale = D * 32768.0f / (256.0f * amount + 1.0f);
            crushMask = dsp::roundToInt(extra) * 512;
            break;
        case 4:
            holdStep = dsp::fractionToPhase(dsp::e10(amount));
            break;
        default: {
            const float filterMode = static_cast<float>((type & 15) - 4);
            filterA.setup(filterMode, amount, extra);
            filterB.setup(filterMode, amount, extra);
            break;
        }
    }
}

namespace {

// Four samples at a time: both branches in every lane, each lane keeping the
// one its own sample takes, so every sample gets exactly atanApprox's result.
void saturate(float* buf, uint32_t n, float D, float bias, float level) {
    uint32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const Lanes x = loadLanes(buf + i);
        const Lanes z = D * x + bias;
        const LaneInts sign = std::bit_cast<LaneInts>(z) & INT32_MIN;
        const LaneInts magnitude = std::bit_cast<LaneInts>(z) & INT32_MAX;
        const Lanes a = std::bit_cast<Lanes>(magnitude);
        const Lanes a2 = a * a;
        const Lanes a4 = a2 * a2;
        const Lanes y = a < 1.0f ? atanBelowOne(a, a2, a4) : atanFromOne(a, a2, a4);
        const LaneInts signedBits = std::bit_cast<LaneInts>(y) ^ sign;
        const Lanes out = std::bit_cast<Lanes>(signedBits) * level;
        storeLanes(buf + i, out);
    }
    for (; i < n; ++i) {
        const float z = D * buf[i] + bias;
        buf[i] = atanApprox(z) * level;
    }
}

void clip(float* buf, uint32_t n, float D, float bias, float level) {
    for (uint32_t i = 0; i < n; ++i) {
        const float z = D * buf[i] + bias;
        buf[i] = std::clamp(z, -1.0f, 1.0f) * level;
    }
}

void crush(float* buf, uint32_t n, float scale, int32_t step, int32_t mask) {
    for (uint32_t i = 0; i < n; ++i) {
        int32_t v = dsp::roundToInt(buf[i] * scale);
        // A 32-bit product that wraps, as the crusher has always multiplied.
        v = static_cast<int32_t>(static_cast<uint32_t>(v) * static_cast<uint32_t>(step));
        v = std::clamp(v, -32767, 32767);
        v = v ^ mask;
        buf[i] = static_cast<float>(v) / 32768.0f;
    }
}

}  // namespace

void Shaper::processMono(float* buf, uint32_t n) {
    switch (type & 15) {
        case 0:
            break;
        case 1:
            saturate(buf, n, drive, bias, level);
            break;
        case 2:
            clip(buf, n, drive, bias, level);
            break;
        case 3:
            crush(buf, n, crushScale, crushStep, crushMask);
            break;
        case 4:
            for (uint32_t i = 0; i < n; ++i) {
                const uint32_t advanced = holdPhase + holdStep;
                if (advanced < holdPhase) heldLeft = buf[i];
                holdPhase = advanced;
                buf[i] = heldLeft;
            }
            break;
        default:
            filterA.stride = 1;
            filterA.process(buf, buf, n);
            break;
    }
}

void Shaper::processStereo(float* frames, uint32_t n) {
    switch (type & 15) {
        case 0:
        case 1:
        case 2:
        case 3:
            processMono(frames, 2 * n);
            break;
        case 4:
            for (uint32_t i = 0; i < n; ++i) {
                const uint32_t advanced = holdPhase + holdStep;
                if (advanced < holdPhase) {
                    heldLeft = frames[2 * i];
                    heldRight = frames[2 * i + 1];
                }
                holdPhase = advanced;
                frames[2 * i] = heldLeft;
                frames[2 * i + 1] = heldRight;
            }
            break;
        default:
            filterSides(frames, n);
            break;
    }
}

void Shaper::filterSides(float* frames, uint32_t n) {
    // The two sides' recursions side by side in SIMD lanes, each lane exactly
    // its side's filter: half the time of one side after the other, since the
    // recursions are bound by their latency, not by arithmetic.
    constexpr uint32_t kSlice = dsp::kMaxBlockLength;
    float lanes[kFilterLanes * kSlice];
    Filter* sides[2] = {&filterA, &filterB};
    filterA.stride = 1;
    filterB.stride = 1;
    for (uint32_t start = 0; start < n; start += kSlice) {
        const uint32_t count = std::min(kSlice, n - start);
        float* slice = frames + 2 * start;
        for (uint32_t i = 0; i < count; ++i) {
            lanes[kFilterLanes * i] = slice[2 * i];
            lanes[kFilterLanes * i + 1] = slice[2 * i + 1];
            lanes[kFilterLanes * i + 2] = 0.0f;
            lanes[kFilterLanes * i + 3] = 0.0f;
        }
        processFilterLanes(sides, 2, lanes, lanes, count);
        for (uint32_t i = 0; i < count; ++i) {
            slice[2 * i] = lanes[kFilterLanes * i];
            slice[2 * i + 1] = lanes[kFilterLanes * i + 1];
        }
    }
}

}  // namespace velmora
