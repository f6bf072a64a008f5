// Voice rendering with the filter stage of several voices in SIMD lanes: the
// sources of each voice in order, the filters side by side, then each voice's
// shaper in order, the DC blockers side by side, each mix in order.
#include "synth/voice_lanes.h"

#include <algorithm>
#include <initializer_list>
#include <type_traits>

#include "synth/dsp.h"
#include "dsp/lanes.h"

namespace velmora {

namespace {

// Filter routing as the voice runs it: 0 filter 1 only, 2 parallel, 1 serial.
int routingKind(int32_t routing) {
    return routing == 0 || routing == 2 ? routing : 1;
}

static_assert(sizeof(Lanes) == kFilterLanes * sizeof(float));

}  // namespace

bool voicesShareLanes(const Voice* const* voices, int count) {
    const int routing = routingKind(voices[0]->filterRouting);
    const Filter* first[kFilterLanes];
    const Filter* second[kFilterLanes];
    for (int l = 0; l < count; ++l) {
        if (routingKind(voices[l]->filterRouting) != routing) return false;
        first[l] = &voices[l]->filters[0];
        second[l] = &voices[l]->filters[1];
    }
    return filtersShareLanes(first, count) && (routing == 0 || filtersShareLanes(second, count));
}

namespace {

// One group on its way through prepareVoiceLanes: its voices, outputs and lanes.
struct PreparedGroup {
    // The lanes are left unset: startGroup writes every one that is read.
    PreparedGroup(Voice* const* v, int c, float* const* out) : voices(v), count(c), x(out) {}

    Voice* const* voices;
    int count;
    float* const* x;
    float lanes[kFilterLanes * dsp::kMaxBlockLength];
    float second[kFilterLanes * dsp::kMaxBlockLength];
    LaneGroupFilters filters;
};

// The voices' sources, each voice's oscillators in order as Voice::renderSources
// runs them, an oscillator of every voice at a time so that their noise
// oscillators run side by side.
void renderGroupSources(PreparedGroup& g, uint32_t n, const float* auxBus1,
                        const float* auxBus2) {
    for (int l = 0; l < g.count; ++l) std::fill_n(g.x[l], n, 0.0f);
    constexpr int kOscillators = static_cast<int>(std::extent_v<decltype(Voice::oscillators)>);
    for (int k = 0; k < kOscillators; ++k) {
        Oscillator* noise[kFilterLanes];
        float* noiseOut[kFilterLanes];
        int noises = 0;
        for (int l = 0; l < g.count; ++l) {
            Oscillator& o = g.voices[l]->oscillators[k];
            if (o.isNoise()) {
                noise[noises] = &o;
                noiseOut[noises++] = g.x[l];
            } else {
                o.render(g.x[l], n, auxBus1, auxBus2);
            }
        }
        if (noises == 1) {
            noise[0]->render(noiseOut[0], n, auxBus1, auxBus2);
        } else if (noises > 1) {
            renderNoiseLanes(noise, noiseOut, noises, n);
        }
    }
}

// The voices' sources, gathered into lanes.
void startGroup(PreparedGroup& g, uint32_t n, const float* auxBus1, const float* auxBus2) {
    renderGroupSources(g, n, auxBus1, auxBus2);
    for (uint32_t i = 0; i < n; ++i) {
        for (int l = 0; l < kFilterLanes; ++l) {
            g.lanes[kFilterLanes * i + l] = l < g.count ? g.x[l][i] : 0.0f;
        }
    }
    LaneGroupFilters& f = g.filters;
    for (int l = 0; l < g.count; ++l) {
        f.first[l] = &g.voices[l]->filters[0];
        f.second[l] = &g.voices[l]->filters[1];
    }
    f.count = g.count;
    f.routing = routingKind(g.voices[0]->filterRouting);
    f.lanes = g.lanes;
    f.secondOut = g.second;
}

// After the filters: the parallel mix and each shaper in order (the DC blockers
// follow).
void mixAndShape(PreparedGroup& g, uint32_t n) {
    for (int l = 0; l < g.count; ++l) {
        float* x = g.x[l];
        if (g.filters.routing == 2) {
            const float g1 = g.voices[l]->filter1Gain;
            const float g2 = g.voices[l]->filter2Gain;
            for (uint32_t i = 0; i < n; ++i) {
                x[i] = g.lanes[kFilterLanes * i + l] * g1 + g.second[kFilterLanes * i + l] * g2;
            }
        } else {
            for (uint32_t i = 0; i < n; ++i) x[i] = g.lanes[kFilterLanes * i + l];
        }
    }
    for (int l = 0; l < g.count; ++l) g.voices[l]->shaper.processMono(g.x[l], n);
}

// Each voice's shaped signal back into its lane, for the DC blockers: a pass
// of its own, so that no vector is read while its lanes are still being stored.
void gatherIntoLanes(PreparedGroup& g, uint32_t n) {
    for (int l = 0; l < g.count; ++l) {
        const float* x = g.x[l];
        for (uint32_t i = 0; i < n; ++i) g.lanes[kFilterLanes * i + l] = x[i];
    }
}

// True when no voice of the group has a shaper: its DC blockers can then run on
// the lanes straight after the filters.
bool shapesNothing(const PreparedGroup& g) {
    for (int l = 0; l < g.count; ++l) {
        if ((g.voices[l]->shaper.type & 15) != 0) return false;
    }
    return true;
}

// The parallel routing's mix in the lanes, each lane with its voice's gains.
void mixInLanes(PreparedGroup& g, uint32_t n) {
    if (g.filters.routing != 2) return;
    Lanes g1{}, g2{};
    for (int l = 0; l < g.count; ++l) {
        g1[l] = g.voices[l]->filter1Gain;
        g2[l] = g.voices[l]->filter2Gain;
    }
    for (uint32_t i = 0; i < n; ++i) {
        float* at = g.lanes + kFilterLanes * i;
        storeLanes(at, loadLanes(at) * g1 + loadLanes(g.second + kFilterLanes * i) * g2);
    }
}

// The voices' DC blockers on the groups' lanes, every group in one walk, each
// lane exactly DcBlocker::process; then every voice's signal out of the lanes.
template <int kGroups>
void blockDcInLanes(PreparedGroup* const* groups, uint32_t n) {
    Lanes x1[kGroups] = {}, y1[kGroups] = {};
    for (int k = 0; k < kGroups; ++k) {
        for (int l = 0; l < groups[k]->count; ++l) {
            x1[k][l] = groups[k]->voices[l]->dcBlocker.previousInput;
            y1[k][l] = groups[k]->voices[l]->dcBlocker.previousOutput;
        }
    }
    const float p = dsp::gRate.dcPole;
    const Lanes pole{p, p, p, p};
    const float a = dsp::kAntiDenormal;
    const Lanes antiDenormal{a, a, a, a};
    for (uint32_t i = 0; i < n; ++i) {
        for (int k = 0; k < kGroups; ++k) {
            float* at = groups[k]->lanes + kFilterLanes * i;
            const Lanes in = loadLanes(at);
            const Lanes y = ((in - x1[k] + pole * y1[k]) + antiDenormal) - antiDenormal;
            x1[k] = in;
            y1[k] = y;
            storeLanes(at, y);
        }
    }
    for (int k = 0; k < kGroups; ++k) {
        PreparedGroup& g = *groups[k];
        for (int l = 0; l < g.count; ++l) {
            g.voices[l]->dcBlocker.previousInput = x1[k][l];
            g.voices[l]->dcBlocker.previousOutput = y1[k][l];
            for (uint32_t i = 0; i < n; ++i) g.x[l][i] = g.lanes[kFilterLanes * i + l];
        }
    }
}

}  // namespace

void prepareVoiceLanes(Voice* const* voices, int count, uint32_t n, const float* auxBus1,
                       const float* auxBus2, float* const* x) {
    PreparedGroup g(voices, count, x);
    startGroup(g, n, auxBus1, auxBus2);
    processLaneGroupFilters(g.filters, n);
    if (shapesNothing(g)) {
        mixInLanes(g, n);
    } else {
        mixAndShape(g, n);
        gatherIntoLanes(g, n);
    }
    PreparedGroup* groups[1] = {&g};
    blockDcInLanes<1>(groups, n);
}

void prepareVoiceLanes(const VoiceGroup& a, const VoiceGroup& b, uint32_t n, const float* auxBus1,
                       const float* auxBus2) {
    PreparedGroup ga(a.voices, a.count, a.out);
    PreparedGroup gb(b.voices, b.count, b.out);
    startGroup(ga, n, auxBus1, auxBus2);
    startGroup(gb, n, auxBus1, auxBus2);
    processLaneGroupFilters(ga.filters, gb.filters, n);
    for (PreparedGroup* g : {&ga, &gb}) {
        if (shapesNothing(*g)) {
            mixInLanes(*g, n);
        } else {
            mixAndShape(*g, n);
            gatherIntoLanes(*g, n);
        }
    }
    PreparedGroup* groups[2] = {&ga, &gb};
    blockDcInLanes<2>(groups, n);
}

void renderVoiceLanes(Voice* const* voices, int count, uint32_t n, const float* auxBus1,
                      const float* auxBus2, float* channel) {
    float x[kFilterLanes][dsp::kMaxBlockLength];
    float* out[kFilterLanes] = {x[0], x[1], x[2], x[3]};
    prepareVoiceLanes(voices, count, n, auxBus1, auxBus2, out);
    const float* signal[kFilterLanes] = {x[0], x[1], x[2], x[3]};
    mixVoices(voices, signal, count, n, channel);
}

}  // namespace velmora
