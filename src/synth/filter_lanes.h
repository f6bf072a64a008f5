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

// The two filters of count voices (each group sharing lanes) in one walk over n
// frames of interleaved lanes, exactly as the two passes one after the other.
// serial: the second filters take the first ones' output and write secondOut
// (firstOut is not written); otherwise both take in, the first ones write
// firstOut and the second ones secondOut.
void processFilterLanePair(Filter* const* first, Filter* const* second, int count, bool serial,
                           const float* in, float* firstOut, float* secondOut, uint32_t n);

}  // namespace velmora
