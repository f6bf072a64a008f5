// Renders a few voices of one channel together, their filters sharing SIMD
// lanes. The channel buffer and aux-bus reads see the voices in the given order,
// exactly as rendering them one after another would.
#pragma once

#include <cstdint>

#include "synth/filter_lanes.h"
#include "synth/voice.h"

namespace velmora {

// True when these voices (1..kFilterLanes) route and filter alike.
bool voicesShareLanes(const Voice* const* voices, int count);

// Everything of the voices before their mix (sources, filters, shaper, DC
// blocker), leaving each voice's signal in out[l] (kMaxBlockLength floats).
void prepareVoiceLanes(Voice* const* voices, int count, uint32_t n, const float* auxBus1,
                       const float* auxBus2, float* const* out);

// A group of voices that share lanes and where each one's signal goes.
struct VoiceGroup {
    Voice* const* voices;
    int count;
    float* const* out;
};

// Two groups prepared as above (the sources of a, then of b), their filters in
// one walk.
void prepareVoiceLanes(const VoiceGroup& a, const VoiceGroup& b, uint32_t n, const float* auxBus1,
                       const float* auxBus2);

// Renders the voices in order into the interleaved stereo channel buffer.
// n is at most dsp::kMaxBlockLength.
void renderVoiceLanes(Voice* const* voices, int count, uint32_t n, const float* auxBus1,
                      const float* auxBus2, float* channel);

}  // namespace velmora
