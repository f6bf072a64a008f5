// Voice rendering with the filter stage of several voices in SIMD lanes: the
// sources of each voice in order, the filters side by side, then each voice's
// shaper in order, the DC blockers side by side, each mix in order.
#include "synth/voice_lanes.h"

#include "synth/dsp.h"

namespace velmora {

namespace {

// Filter routing as the voice runs it: 0 filter 1 only, 2 parallel, 1 serial.
int routingKind(int32_t routing) {
    return routing == 0 || routing == 2 ? routing : 1;
}

using Lanes = float __attribute__((vector_size(kFilterLanes * sizeof(float))));

// The voices' DC blockers side by side, each lane exactly DcBlocker::process.
void blockDcLanes(Voice* const* voices, int count, float* const* x, uint32_t n) {
    Lanes x1{}, y1{};
    for (int l = 0; l < count; ++l) {
        x1[l] = voices[l]->dcBlocker.previousInput;
        y1[l] = voices[l]->dcBlocker.previousOutput;
    }
    const float p = dsp::gRate.dcPole;
    const Lanes pole{p, p, p, p};
    const float a = dsp::kAntiDenormal;
    const Lanes antiDenormal{a, a, a, a};
    for (uint32_t i = 0; i < n; ++i) {
        Lanes in{};
        for (int l = 0; l < count; ++l) in[l] = x[l][i];
        const Lanes y = ((in - x1 + pole * y1) + antiDenormal) - antiDenormal;
        x1 = in;
        y1 = y;
        for (int l = 0; l < count; ++l) x[l][i] = y[l];
    }
    for (int l = 0; l < count; ++l) {
        voices[l]->dcBlocker.previousInput = x1[l];
        voices[l]->dcBlocker.previousOutput = y1[l];
    }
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

void prepareVoiceLanes(Voice* const* voices, int count, uint32_t n, const float* auxBus1,
                       const float* auxBus2, float* const* x) {
    constexpr uint32_t kMax = dsp::kMaxBlockLength;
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
        processFilterLanePair(first, last, count, false, lanes, lanes, second, n);
        for (int l = 0; l < count; ++l) {
            const float g1 = voices[l]->filter1Gain;
            const float g2 = voices[l]->filter2Gain;
            for (uint32_t i = 0; i < n; ++i) {
                x[l][i] = lanes[kFilterLanes * i + l] * g1 + second[kFilterLanes * i + l] * g2;
            }
        }
    } else {
        if (routing == 1) {
            processFilterLanePair(first, last, count, true, lanes, nullptr, lanes, n);
        } else {
            processFilterLanes(first, count, lanes, lanes, n);
        }
        for (int l = 0; l < count; ++l) {
            for (uint32_t i = 0; i < n; ++i) x[l][i] = lanes[kFilterLanes * i + l];
        }
    }

    for (int l = 0; l < count; ++l) voices[l]->shaper.processMono(x[l], n);
    blockDcLanes(voices, count, x, n);
}

void renderVoiceLanes(Voice* const* voices, int count, uint32_t n, const float* auxBus1,
                      const float* auxBus2, float* channel) {
    float x[kFilterLanes][dsp::kMaxBlockLength];
    float* out[kFilterLanes] = {x[0], x[1], x[2], x[3]};
    prepareVoiceLanes(voices, count, n, auxBus1, auxBus2, out);
    for (int l = 0; l < count; ++l) voices[l]->mix(x[l], n, channel);
}

}  // namespace velmora
