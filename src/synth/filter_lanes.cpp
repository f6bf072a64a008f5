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

enum class SvfOutput { kLow = 1, kBand = 2, kHigh = 3, kNotch = 4, kAll = 5 };

template <SvfOutput kOut>
void svfLanes(Filter* const* f, int count, const float* in, float* out, uint32_t n) {
    const Lanes F = gather(f, count, &Filter::cutoff);
    const Lanes q = gather(f, count, &Filter::damping);
    const Lanes antiDenormal = splat(dsp::kAntiDenormal);
    Lanes low = gather(f, count, &Filter::low);
    Lanes band = gather(f, count, &Filter::band);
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
        } else {
            y = high + band + low;
        }
        store(out + kFilterLanes * i, y);
    }
    scatter(f, count, &Filter::low, low);
    scatter(f, count, &Filter::band, band);
}

template <bool kHighPass>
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
        store(out + kFilterLanes * i, kHighPass ? x - b4 : b4);
    }
    scatter(f, count, &Filter::b0, b0);
    scatter(f, count, &Filter::b1, b1);
    scatter(f, count, &Filter::b2, b2);
    scatter(f, count, &Filter::b3, b3);
    scatter(f, count, &Filter::b4, b4);
}

}  // namespace

bool filtersShareLanes(const Filter* const* filters, int count) {
    for (int l = 0; l < count; ++l) {
        if (filters[l]->stride != 1 || (filters[l]->mode & 7) != (filters[0]->mode & 7)) {
            return false;
        }
    }
    return true;
}

void processFilterLanes(Filter* const* f, int count, const float* in, float* out, uint32_t n) {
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
            ladderLanes<false>(f, count, in, out, n);
            break;
        default:
            ladderLanes<true>(f, count, in, out, n);
            break;
    }
}

}  // namespace velmora
