// Frame records of the speech synthesizer: per sound the formant frequencies,
// bandwidths and levels, its duration in steps and the rank of its transition.
#pragma once

#include <array>
#include <cstdint>

namespace velmora::speech {

// Field order of a record. Frequencies and bandwidths in Hz; levels in steps of
// which 6 double the gain (70 = gain 1); DUR in duration steps.
enum FrameField : int {
    kF1,
    kB1,
    kF2,
    kB2,
    kF3,
    kB3,
    kFN,  // nasal resonator frequency
    kAV,  // voiced excitation (the channel's own sound)
    kAH,  // noise mixed into the voiced excitation
    kAF,  // frication noise
    kAB,  // bypass path
    kA1,
    kA2,
    kA3,
    kA4,
    kAN,   // nasal resonator
    kA56,  // resonators 5 and 6
    kDur,
    kRank,
    kFieldCount
};

inline constexpr int kFrameRecordCount = 69;
inline constexpr int kCompactFrameRecordSize = kFrameRecordCount * kFieldCount;  // 1311
inline constexpr int kFieldScales[kFieldCount] = {10, 10, 20, 10, 20, 10, 10, 1, 1, 1,
                                                  1,  1,  1,  1,  1,  1,  1,  1, 1};

using FrameRecord = std::array<float, kFieldCount>;

extern const int8_t kCompactFrameRecords[kCompactFrameRecordSize];

// Expands kCompactFrameRecordSize byte deltas into kFrameRecordCount records.
void expandFrameRecords(const int8_t* compact, FrameRecord* records);

// The expanded records, shared by every speech synthesizer; expanded on first use.
const std::array<FrameRecord, kFrameRecordCount>& frameRecords();

}  // namespace velmora::speech
