// Lookahead compressor with peak or RMS detection, linked or per side: the
// channel strips' insert and the last stage of the master chain.
#pragma once

#include <cstdint>

namespace velmora {

struct Compressor {
    static constexpr uint32_t kLookaheadFrames = 5700;
    static constexpr uint32_t kRmsFrames = 8192;
    static constexpr int32_t kOffBit = 4;   // in mode
    static constexpr int32_t kNoMode = -1;  // previousMode before the first setup

    int32_t mode;               // bit 2 set = off; low bits: 0 peak linked, 1 RMS linked,
                                // 2 peak per side, 3 RMS per side
    int32_t previousMode;       // mode word of the last setup, to detect changes
    float thresholdReciprocal;  // 1 / T
    float ratio;
    float outputGain;
    float attack;       // smoothing factor while the gain falls
    float release;      // smoothing factor while the gain rises
    int32_t lookahead;  // samples; the line holds lookahead + 1 frames
    int32_t lookaheadIndex;
    float gainLeft;
    float gainRight;
    float peakLeft;  // peak envelopes
    float peakRight;
    int32_t rmsIndex;
    float rmsSumLeft;  // running sums of squares over the window
    float rmsSumRight;
    float lookaheadLine[2 * kLookaheadFrames];  // stereo frames, scaled by 1 / T
    float rmsWindow[2 * kRmsFrames];            // squares: 8192 single values when linked,
                                                // one column per side otherwise

    // Mode word 2, no previous mode word and everything else zero: with its zero
    // coefficients the compressor outputs silence until it is set up, and its
    // first setup starts from unity gain whatever the mode.
    void initialState();
    // c0..c8: mode, stereo, auto makeup, lookahead, threshold, ratio, attack,
    // release, output gain (0..128). A change of mode word clears the detector
    // and sets both gains to 1 (the lookahead line is kept).
    void setup(const float* c);
    // Compresses frameCount interleaved frames in place.
    void process(float* frames, uint32_t frameCount);
    // True when process leaves the frames as they are.
    bool isOff() const { return (mode & kOffBit) != 0; }
    // Detector, lookahead line and indices to zero and both gains to 1, the
    // coefficients and mode words kept: how a compressor left holding a NaN
    // starts again.
    void clearState();
    // True when the detector and the gains hold no NaN or infinity.
    bool stateIsFinite() const;
};

}  // namespace velmora
