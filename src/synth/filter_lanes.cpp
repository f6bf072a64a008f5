// The state-variable and ladder recursions with one voice per SIMD lane.
#include "synth/filter_lanes.h"

#include <cstring>

#include "synth/dsp.h"

namespace velmora {

namespace {

using Lanes = float __attribute__((vector_size(4 * sizeof(float))));
static_assert(sizeof(Lanes) == kFilterLanes * sizeof(float));

constexpr float kLadderLimit = 2.449489742783178f;  // sqrt(6), as in filter.cpp

Lanes load(const float* p) {
    Lanes v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}

void store(float* p, Lanes v) {
    std::memcpy(p, &v, sizeof(v));
}

Lanes splat(float x) {
    return Lanes{x, x, x, x};
}

// One member of every lane's filter; unused lanes repeat the first filter.
template <typename Member>
Lanes gather(Filter* const* f, int count, Member member) {
    Lanes v;
    for (int l = 0; l < kFilterLanes; ++l) v[l] = f[l < count ? l : 0]->*member;
    return v;
}

template <typename Member>
void scatter(Filter* const* f, int count, Member member, Lanes v) {
    for (int l = 0; l < count; ++l) f[l]->*member = v[l];
}

enum class SvfOutput { kLow = 1, kBand = 2, kHigh = 3, kNotch = 4, kAll = 5, kPerLane = 8 };

using LaneModes = int32_t __attribute__((vector_size(kFilterLanes * sizeof(int32_t))));

// Each lane's mode AND 7; unused lanes repeat the first filter's.
LaneModes modesOf(Filter* const* f, int count) {
    LaneModes m;
    for (int l = 0; l < kFilterLanes; ++l) m[l] = f[l < count ? l : 0]->mode & 7;
    return m;
}

template <SvfOutput kOut>
void svfLanes(Filter* const* f, int count, const float* in, float* out, uint32_t n) {
    const Lanes F = gather(f, count, &Filter::cutoff);
    const Lanes q = gather(f, count, &Filter::damping);
    const Lanes antiDenormal = splat(dsp::kAntiDenormal);
    Lanes low = gather(f, count, &Filter::low);
    Lanes band = gather(f, count, &Filter::band);
    [[maybe_unused]] const LaneModes modes = modesOf(f, count);
    for (uint32_t i = 0; i < n; ++i) {
        const Lanes x = load(in + kFilterLanes * i) + antiDenormal;
        low = low + F * band - antiDenormal;
        Lanes high = x - q * band - low;
        band = band + F * high;
        low = low + F * band;
        high = x - q * band - low;
        band = band + F * high;
        Lanes y;
        if constexpr (kOut == SvfOutput::kLow) {
            y = low;
        } else if constexpr (kOut == SvfOutput::kBand) {
            y = band;
        } else if constexpr (kOut == SvfOutput::kHigh) {
            y = high;
        } else if constexpr (kOut == SvfOutput::kNotch) {
            y = high + low;
        } else if constexpr (kOut == SvfOutput::kAll) {
            y = high + band + low;
        } else {
            // Filters of different outputs share the recursion: every lane
            // computes them all and keeps its own.
            const Lanes notch = high + low;
            const Lanes all = high + band + low;
            y = modes == 1 ? low
                           : (modes == 2 ? band : (modes == 3 ? high : (modes == 4 ? notch : all)));
        }
        store(out + kFilterLanes * i, y);
    }
    scatter(f, count, &Filter::low, low);
    scatter(f, count, &Filter::band, band);
}

// 0 low-pass, 1 high-pass, 2 each lane its own.
template <int kHighPass>
void ladderLanes(Filter* const* f, int count, const float* in, float* out, uint32_t n) {
    const Lanes p = gather(f, count, &Filter::ladderP);
    const Lanes c = gather(f, count, &Filter::ladderC);
    const Lanes k = gather(f, count, &Filter::ladderK);
    const Lanes antiDenormal = splat(dsp::kAntiDenormal);
    const Lanes limit = splat(kLadderLimit);
    const Lanes negativeLimit = splat(-kLadderLimit);
    const Lanes six = splat(6.0f);
    Lanes b0 = gather(f, count, &Filter::b0);
    Lanes b1 = gather(f, count, &Filter::b1);
    Lanes b2 = gather(f, count, &Filter::b2);
    Lanes b3 = gather(f, count, &Filter::b3);
    Lanes b4 = gather(f, count, &Filter::b4);
    [[maybe_unused]] const LaneModes highPass = modesOf(f, count) == 7;
    for (uint32_t i = 0; i < n; ++i) {
        const Lanes x = load(in + kFilterLanes * i);
        for (int pass = 0; pass < 2; ++pass) {
            const Lanes drive = x + antiDenormal - k * b4;
            const Lanes n1 = (drive + b0) * p + b1 * c;
            const Lanes n2 = (n1 + b1) * p + b2 * c;
            const Lanes n3 = (n2 + b2) * p + b3 * c;
            Lanes n4 = (n3 + b3) * p + b4 * c;
            // std::clamp's comparisons, lane by lane (a NaN passes through).
            n4 = n4 < negativeLimit ? negativeLimit : (limit < n4 ? limit : n4);
            n4 = n4 - n4 * n4 * n4 / six - antiDenormal;
            b0 = x;
            b1 = n1;
            b2 = n2;
            b3 = n3;
            b4 = n4;
        }
        if constexpr (kHighPass == 2) {
            store(out + kFilterLanes * i, highPass != 0 ? x - b4 : b4);
        } else {
            store(out + kFilterLanes * i, kHighPass ? x - b4 : b4);
        }
    }
    scatter(f, count, &Filter::b0, b0);
    scatter(f, count, &Filter::b1, b1);
    scatter(f, count, &Filter::b2, b2);
    scatter(f, count, &Filter::b3, b3);
    scatter(f, count, &Filter::b4, b4);
}

// Filters of one kind run the same recursion: off, the state-variable outputs
// (modes 1..5) or the ladder (6 low-pass, 7 high-pass).
int kindOf(int32_t mode) {
    const int m = mode & 7;
    return m == 0 ? 0 : (m <= 5 ? 1 : 2);
}

bool sameModes(Filter* const* f, int count) {
    for (int l = 1; l < count; ++l) {
        if ((f[l]->mode & 7) != (f[0]->mode & 7)) return false;
    }
    return true;
}

}  // namespace

bool filtersShareLanes(const Filter* const* filters, int count) {
    for (int l = 0; l < count; ++l) {
        if (filters[l]->stride != 1 || kindOf(filters[l]->mode) != kindOf(filters[0]->mode)) {
            return false;
        }
    }
    return true;
}

void processFilterLanes(Filter* const* f, int count, const float* in, float* out, uint32_t n) {
    if (!sameModes(f, count)) {
        if (kindOf(f[0]->mode) == 1) {
            svfLanes<SvfOutput::kPerLane>(f, count, in, out, n);
        } else {
            ladderLanes<2>(f, count, in, out, n);
        }
        return;
    }
    switch (f[0]->mode & 7) {
        case 0:
            if (in != out) std::memcpy(out, in, sizeof(float) * kFilterLanes * n);
            break;
        case 1:
            svfLanes<SvfOutput::kLow>(f, count, in, out, n);
            break;
        case 2:
            svfLanes<SvfOutput::kBand>(f, count, in, out, n);
            break;
        case 3:
            svfLanes<SvfOutput::kHigh>(f, count, in, out, n);
            break;
        case 4:
            svfLanes<SvfOutput::kNotch>(f, count, in, out, n);
            break;
        case 5:
            svfLanes<SvfOutput::kAll>(f, count, in, out, n);
            break;
        case 6:
            ladderLanes<0>(f, count, in, out, n);
            break;
        default:
            ladderLanes<1>(f, count, in, out, n);
            break;
    }
}

}  // namespace velmora
