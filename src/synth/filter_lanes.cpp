// The state-variable and ladder recursions with one voice per SIMD lane.
#include "synth/filter_lanes.h"

#include <cstring>

#include "synth/dsp.h"
#include "dsp/lanes.h"

namespace velmora {

namespace {

// Each frame of a lane buffer is kFilterLanes floats, one per filter, so frame i starts at
// kFilterLanes * i and loads as one Lanes value.
static_assert(sizeof(Lanes) == kFilterLanes * sizeof(float));

// Must equal the scalar limit so a filter gives the same samples whichever path runs it.
constexpr float kLadderLimit = 2.449489742783178f;  // sqrt(6), as in filter.cpp

template <typename Member>
void scatter(Filter* const* f, int count, Member member, Lanes v) {
    // Only the first count lanes are written back; the rest of the vector is dropped.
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

// Which of the state-variable's terms a lane's output sums, as bit masks. Every
// output is a left-to-right sum of some of high, band and low; a term a lane
// leaves out stands as -0.0, which any float plus -0.0 gives back unchanged, so
// one sum with masked terms gives each lane exactly its own output.
struct SvfTerms {
    LaneInts high, band, low;

    // Vector comparisons give all ones in a matching lane and 0 elsewhere, so the OR is a full
    // mask for the lanes whose mode is any of the three.
    static LaneInts keep(LaneModes modes, int m0, int m1, int m2) {
        return (modes == m0) | (modes == m1) | (modes == m2);
    }

    explicit SvfTerms(LaneModes modes)
        : high(keep(modes, 3, 4, 5)), band(keep(modes, 2, 5, 5)), low(keep(modes, 1, 4, 5)) {}

    static Lanes term(Lanes x, LaneInts keep) {
        // A dropped term keeps only the sign bit, the bits of -0.0.
        const LaneInts minusZero = ~keep & splatInts(INT32_MIN);
        // Example: a notch lane sums high + (-0.0) + low, which rounds exactly as the scalar high
        // + low. A band lane sums (-0.0) + band + (-0.0) = band.
        return reinterpret_cast<Lanes>((reinterpret_cast<LaneInts>(x) & keep) | minusZero);
    }
};

// One state-variable recursion per lane, its state held in registers.
struct SvfLanes {
    Lanes F, q, low, band;
    SvfTerms terms;

    // Coefficients and state are gathered once per block; save must run after the block or the
    // advanced state is lost.
    SvfLanes(Filter* const* f, int count)
        : F(gatherLanes<Lanes>(f, count, &Filter::cutoff)),
          q(gatherLanes<Lanes>(f, count, &Filter::damping)),
          low(gatherLanes<Lanes>(f, count, &Filter::low)),
          band(gatherLanes<Lanes>(f, count, &Filter::band)),
          terms(modesOf(f, count)) {}

    void save(Filter* const* f, int count) const {
        scatter(f, count, &Filter::low, low);
        scatter(f, count, &Filter::band, band);
    }

    // The same operations in the same order as processSvf, so with no fused multiply-adds each
    // lane matches the scalar filter.
    template <SvfOutput kOut>
    Lanes step(Lanes input) {
        const Lanes antiDenormal = splatLanes(dsp::kAntiDenormal);
        const Lanes x = input + antiDenormal;
        low = low + F * band - antiDenormal;
        Lanes high = x - q * band - low;
        band = band + F * high;
        low = low + F * band;
        high = x - q * band - low;
        band = band + F * high;
        if constexpr (kOut == SvfOutput::kLow) {
            return low;
        } else if constexpr (kOut == SvfOutput::kBand) {
            return band;
        } else if constexpr (kOut == SvfOutput::kHigh) {
            return high;
        } else if constexpr (kOut == SvfOutput::kNotch) {
            return high + low;
        } else if constexpr (kOut == SvfOutput::kAll) {
            return high + band + low;
        } else {
            // Filters of different outputs share the recursion.
            return SvfTerms::term(high, terms.high) + SvfTerms::term(band, terms.band) +
                   SvfTerms::term(low, terms.low);
        }
    }
};

// One four-pole ladder per lane, its state held in registers.
struct LadderLanes {
    Lanes p, c, k, b0, b1, b2, b3, b4;
    LaneModes highPass;

    // highPass is all ones in the lanes whose mode is 7.
    LadderLanes(Filter* const* f, int count)
        : p(gatherLanes<Lanes>(f, count, &Filter::ladderP)),
          c(gatherLanes<Lanes>(f, count, &Filter::ladderC)),
          k(gatherLanes<Lanes>(f, count, &Filter::ladderK)),
          b0(gatherLanes<Lanes>(f, count, &Filter::b0)),
          b1(gatherLanes<Lanes>(f, count, &Filter::b1)),
          b2(gatherLanes<Lanes>(f, count, &Filter::b2)),
          b3(gatherLanes<Lanes>(f, count, &Filter::b3)),
          b4(gatherLanes<Lanes>(f, count, &Filter::b4)),
          highPass(modesOf(f, count) == 7) {}

    void save(Filter* const* f, int count) const {
        scatter(f, count, &Filter::b0, b0);
        scatter(f, count, &Filter::b1, b1);
        scatter(f, count, &Filter::b2, b2);
        scatter(f, count, &Filter::b3, b3);
        scatter(f, count, &Filter::b4, b4);
    }

    // kHighPass: 0 low-pass, 1 high-pass, 2 each lane its own.
    template <int kHighPass>
    Lanes step(Lanes x) {
        const Lanes antiDenormal = splatLanes(dsp::kAntiDenormal);
        const Lanes limit = splatLanes(kLadderLimit);
        const Lanes negativeLimit = splatLanes(-kLadderLimit);
        const Lanes six = splatLanes(6.0f);
        for (int pass = 0; pass < 2; ++pass) {
            const Lanes drive = x + antiDenormal - k * b4;
            const Lanes n1 = (drive + b0) * p + b1 * c;
            const Lanes n2 = (n1 + b1) * p + b2 * c;
            const Lanes n3 = (n2 + b2) * p + b3 * c;
            Lanes n4 = (n3 + b3) * p + b4 * c;
            n4 = clampLanes(n4, negativeLimit, limit);
            n4 = n4 - n4 * n4 * n4 / six - antiDenormal;
            b0 = x;
            b1 = n1;
            b2 = n2;
            b3 = n3;
            b4 = n4;
        }
        // The per-lane select picks x - b4 in high-pass lanes and b4 elsewhere; both are computed
        // for every lane.
        if constexpr (kHighPass == 2) {
            return highPass != 0 ? x - b4 : b4;
        } else {
            return kHighPass ? x - b4 : b4;
        }
    }
};

// Both overloads always take the per-lane output, so GroupWalk can step either kind without
// knowing the modes. A group whose lanes share a mode gets the same samples as from the
// specialised step.
Lanes stepPerLane(SvfLanes& f, Lanes x) {
    return f.step<SvfOutput::kPerLane>(x);
}

Lanes stepPerLane(LadderLanes& f, Lanes x) {
    return f.step<2>(x);
}

template <SvfOutput kOut>
void svfLanes(Filter* const* f, int count, const float* in, float* out, uint32_t n) {
    SvfLanes svf(f, count);
    for (uint32_t i = 0; i < n; ++i) {
        // Each frame is loaded, stepped and stored in turn. in and out may be the same buffer
        // because frame i is read before it is written.
        storeLanes(out + kFilterLanes * i, svf.step<kOut>(loadLanes(in + kFilterLanes * i)));
    }
    svf.save(f, count);
}

template <int kHighPass>
void ladderLanes(Filter* const* f, int count, const float* in, float* out, uint32_t n) {
    LadderLanes ladder(f, count);
    for (uint32_t i = 0; i < n; ++i) {
        storeLanes(out + kFilterLanes * i, ladder.step<kHighPass>(loadLanes(in + kFilterLanes * i)));
    }
    ladder.save(f, count);
}

// Filters of one kind run the same recursion: off, the state-variable outputs
// (modes 1..5) or the ladder (6 low-pass, 7 high-pass).
int kindOf(int32_t mode) {
    // Example: mode 14 gives 6, a ladder; mode 8 gives 0, off.
    const int m = mode & 7;
    return m == 0 ? 0 : (m <= 5 ? 1 : 2);
}

bool sameModes(Filter* const* f, int count) {
    // Compares the low three bits only, so 1 and 9 count as the same mode.
    for (int l = 1; l < count; ++l) {
        if ((f[l]->mode & 7) != (f[0]->mode & 7)) return false;
    }
    return true;
}

}  // namespace

bool filtersShareLanes(const Filter* const* filters, int count) {
    for (int l = 0; l < count; ++l) {
        // The lane recursions ignore the stride, so only filters with stride 1 qualify. An empty
        // list counts as shared.
        if (filters[l]->stride != 1 || kindOf(filters[l]->mode) != kindOf(filters[0]->mode)) {
            return false;
        }
    }
    return true;
}

void processFilterLanes(Filter* const* f, int count, const float* in, float* out, uint32_t n) {
    // Mixed modes within one kind run the per-lane recursion, chosen by the first filter's kind.
    // Shared modes take the specialised loop below.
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
            // Off copies the whole block, kFilterLanes floats per frame.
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

namespace {

// A group's second filters when it has none.
struct NoFilter {
    // Routing 0 never steps b, so this constructor and save do nothing.
    NoFilter(Filter* const*, int) {}
    void save(Filter* const*, int) const {}
};

// One group's filters, one frame at a time, its states in registers.
template <typename First, typename Second, int kRouting>
struct GroupWalk {
    const LaneGroupFilters& g;
    First a;
    Second b;

    explicit GroupWalk(const LaneGroupFilters& group)
        : g(group), a(group.first, group.count), b(group.second, group.count) {}

    // Routing 0 runs the first filters alone. Routing 1 feeds their output to the second filters.
    // Routing 2 sends the same input to both, the first's result back into lanes and the second's
    // into secondOut.
    void step(uint32_t i) {
        // x is loaded before any store, so in routing 2 both filters see the unfiltered frame.
        const Lanes x = loadLanes(g.lanes + kFilterLanes * i);
        if constexpr (kRouting == 0) {
            storeLanes(g.lanes + kFilterLanes * i, stepPerLane(a, x));
        } else if constexpr (kRouting == 1) {
            storeLanes(g.lanes + kFilterLanes * i, stepPerLane(b, stepPerLane(a, x)));
        } else {
            storeLanes(g.lanes + kFilterLanes * i, stepPerLane(a, x));
            storeLanes(g.secondOut + kFilterLanes * i, stepPerLane(b, x));
        }
    }

    void save() const {
        a.save(g.first, g.count);
        b.save(g.second, g.count);
    }
};

// Calls visit with the walk of the group's filters. A group with a filter that
// is off has nothing to run side by side: false, and visit is not called.
template <typename Visit>
bool visitWalk(const LaneGroupFilters& g, Visit&& visit) {
    const bool svf1 = kindOf(g.first[0]->mode) == 1;
    // A first filter that is off makes the group fall back to walkInTurn, which copies. The kind
    // is read from filter 0 only.
    if (kindOf(g.first[0]->mode) == 0) return false;
    if (g.routing == 0) {
        if (svf1) {
            visit(GroupWalk<SvfLanes, NoFilter, 0>(g));
        } else {
            visit(GroupWalk<LadderLanes, NoFilter, 0>(g));
        }
        return true;
    }
    const int secondKind = kindOf(g.second[0]->mode);
    if (secondKind == 0) return false;
    const bool svf2 = secondKind == 1;
    // Exactly one of the four calls runs, instantiating a walk for that pair of kinds.
    if (g.routing == 1) {
        if (svf1 && svf2) visit(GroupWalk<SvfLanes, SvfLanes, 1>(g));
        if (svf1 && !svf2) visit(GroupWalk<SvfLanes, LadderLanes, 1>(g));
        if (!svf1 && svf2) visit(GroupWalk<LadderLanes, SvfLanes, 1>(g));
        if (!svf1 && !svf2) visit(GroupWalk<LadderLanes, LadderLanes, 1>(g));
    } else {
        if (svf1 && svf2) visit(GroupWalk<SvfLanes, SvfLanes, 2>(g));
        if (svf1 && !svf2) visit(GroupWalk<SvfLanes, LadderLanes, 2>(g));
        if (!svf1 && svf2) visit(GroupWalk<LadderLanes, SvfLanes, 2>(g));
        if (!svf1 && !svf2) visit(GroupWalk<LadderLanes, LadderLanes, 2>(g));
    }
    return true;
}

// The group's filters one walk after the other.
void walkInTurn(const LaneGroupFilters& g, uint32_t n) {
    // The second filters read lanes before the first ones overwrite it in place; the reverse order
    // would feed them filtered samples.
    if (g.routing == 2) {
        processFilterLanes(g.second, g.count, g.lanes, g.secondOut, n);
        processFilterLanes(g.first, g.count, g.lanes, g.lanes, n);
        return;
    }
    processFilterLanes(g.first, g.count, g.lanes, g.lanes, n);
    if (g.routing == 1) processFilterLanes(g.second, g.count, g.lanes, g.lanes, n);
}

}  // namespace

void processLaneGroupFilters(const LaneGroupFilters& group, uint32_t n) {
    // The walk is stepped frame by frame and saved once the block is done.
    const bool walked = visitWalk(group, [n](auto walk) {
        for (uint32_t i = 0; i < n; ++i) walk.step(i);
        walk.save();
    });
    if (!walked) walkInTurn(group, n);
}

void processLaneGroupFilters(const LaneGroupFilters& a, const LaneGroupFilters& b, uint32_t n) {
    const bool walked = visitWalk(a, [&](auto walkA) {
        const bool together = visitWalk(b, [&](auto walkB) {
            // Two independent groups are stepped in the same loop, each keeping its own state.
            for (uint32_t i = 0; i < n; ++i) {
                walkA.step(i);
                walkB.step(i);
            }
            walkA.save();
            walkB.save();
        });
        // When b has no walk, a is still walked alone and b falls back to running its filters in
        // turn.
        if (together) return;
        for (uint32_t i = 0; i < n; ++i) walkA.step(i);
        walkA.save();
        walkInTurn(b, n);
    });
    if (walked) return;
    // When a has no walk, b may still walk on its own through the one-group overload.
    walkInTurn(a, n);
    processLaneGroupFilters(b, n);
}

}  // namespace velmora
