// Several voices' filters run side by side in SIMD lanes. Every lane does exactly
// the operations of Filter::process in the same order, so each lane's output is
// bit-identical to running that filter on its own.
#pragma once

#include <cstdint>

#include "synth/filter.h"

namespace velmora {

inline constexpr int kFilterLanes = 4;

// True when these filters run the same recursion (all off, all state-variable
// or all ladder, each with its own output; mono stride), so they can share lanes.
bool filtersShareLanes(const Filter* const* filters, int count);

// count (1..kFilterLanes) filters over n frames of kFilterLanes interleaved
// samples; lanes from count on are computed but their results are meaningless.
// in may equal out.
void processFilterLanes(Filter* const* filters, int count, const float* in, float* out, uint32_t n);

// The filters of one group of voices that share lanes, and where they run.
struct LaneGroupFilters {
    Filter* first[kFilterLanes];
    Filter* second[kFilterLanes];
    int count;
    int routing;      // 0 the first filters only, 1 the second after the first, 2 side by side
    float* lanes;     // the input; the output in place (for routing 2 the first filters')
    float* secondOut; // routing 2: the second filters' output
};

// A group's filters in one walk over n frames of interleaved lanes, or two groups'
// together: the recursions are bound by their latency, so the CPU runs them side
// by side. Every lane gives exactly what its filters give run one after another.
void processLaneGroupFilters(const LaneGroupFilters& group, uint32_t n);
void processLaneGroupFilters(const LaneGroupFilters& a, const LaneGroupFilters& b, uint32_t n);

}  // namespace velmora
