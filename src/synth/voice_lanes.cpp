// Voice rendering with the filter stage of several voices in SIMD lanes: the
// sources of each voice in order, the filters side by side, then each voice's
// shaper, DC blocker and mix in order.
#include "synth/voice_lanes.h"

#include "synth/dsp.h"

namespace velmora {

namespace {

// Filter routing as the voice runs it: 0 filter 1 only, 2 parallel, 1 serial.
int routingKind(int32_t routing) {
    return routing == 0 || routing == 2 ? routing : 1;
}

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

void renderVoiceLanes(Voice* const* voices, int count, uint32_t n, const float* auxBus1,
                      const float* auxBus2, float* channel) {
    constexpr uint32_t kMax = dsp::kMaxBlockLength;
    float x[kFilterLanes][kMax];
    float lanes[kFilterLanes * kMax];
    float second[kFilterLanes * kMax];

    for (int l = 0; l < count; ++l) {
        voices[l]->renderSources(n, VoiceBuffers{x[l], nullptr, auxBus1, auxBus2});
    }
    for (uint32_t i = 0; i < n; ++i) {
        for (int l = 0; l < kFilterLanes; ++l) {
            lanes[kFilterLanes * i + l] = l < count ? x[l][i] : 0.0f;
        }
    }

    Filter* first[kFilterLanes];
    Filter* last[kFilterLanes];
    for (int l = 0; l < count; ++l) {
        first[l] = &voices[l]->filters[0];
        last[l] = &voices[l]->filters[1];
    }
    const int routing = routingKind(voices[0]->filterRouting);
    if (routing == 2) {
        processFilterLanes(last, count, lanes, second, n);
        processFilterLanes(first, count, lanes, lanes, n);
        for (int l = 0; l < count; ++l) {
            const float g1 = voices[l]->filter1Gain;
            const float g2 = voices[l]->filter2Gain;
            for (uint32_t i = 0; i < n; ++i) {
                x[l][i] = lanes[kFilterLanes * i + l] * g1 + second[kFilterLanes * i + l] * g2;
            }
        }
    } else {
        processFilterLanes(first, count, lanes, lanes, n);
        if (routing == 1) processFilterLanes(last, count, lanes, lanes, n);
        for (int l = 0; l < count; ++l) {
            for (uint32_t i = 0; i < n; ++i) x[l][i] = lanes[kFilterLanes * i + l];
        }
    }

    for (int l = 0; l < count; ++l) voices[l]->finish(x[l], n, channel);
}

}  // namespace velmora
