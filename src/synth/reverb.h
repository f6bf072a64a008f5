// The global reverb, fed by the mono reverb bus: per side four damped combs in
// parallel, two all-passes in series and an output high-pass. The line lengths
// are fixed in samples whatever the sample rate.
#pragma once

#include <cstdint>

namespace velmora {

struct Reverb {
    static constexpr int kCombs = 4;
    static constexpr int kAllPasses = 2;
    static constexpr int kLinesPerSide = kCombs + kAllPasses;
    // Left combs 1..4, left all-passes 1, 2, then the same on the right.
    static constexpr uint32_t kLineLength[2 * kLinesPerSide] = {1309, 1635, 1811, 1926, 220, 74,
                                                                1327, 1631, 1833, 1901, 205, 77};
    static constexpr uint32_t kTotalLineLength = 13949;

    float combGain[kCombs];         // k1..k4
    float allPassGain[kAllPasses];  // g1, g2
    float inputGain;
    float damping;
    float highPass;  // output high-pass coefficient h
    uint32_t index[2 * kLinesPerSide];
    float combState[2 * kCombs];    // left 1..4, right 1..4
    float highPassState[2];         // left, right
    float lines[kTotalLineLength];  // the twelve lines back to back

    // Everything to zero, gains included.
    void reset();
    // g0..g3: decay, damping, output high-pass, input gain (0..128).
    void setup(const float* g);
    // Reads frameCount (at most one block, 280) samples of the reverb bus and
    // adds the reverb into the interleaved master frames. A block that raises
    // the floating-point underflow flag empties the reverb afterwards.
    void process(const float* bus, float* master, uint32_t frameCount);
    // Zeroes indices, states and lines but keeps the gains.
    void clear();
};

}  // namespace velmora
