// Modulated stereo delay with feedback: a chorus or flanger with short times, an
// echo with long ones. Channel strips run it as an insert on 2048-sample lines,
// the master chain as the global send effect on 32768-sample lines.
#pragma once

#include <cstdint>

namespace velmora {

// Delay time steps in samples per parameter unit: the channel insert's and the
// global send's.
inline constexpr float kChannelDelayTimeStep = 8.0f;
inline constexpr float kGlobalDelayTimeStep = 248.0f;

struct StereoDelay {
    float* leftLine;  // mask + 1 samples, not owned
    float* rightLine;
    uint32_t mask;        // 2047 (channel) or 32767 (global)
    uint32_t writeIndex;  // common to both lines
    int32_t timeLeft;     // samples
    int32_t timeRight;
    uint32_t modulationPhase;        // a full cycle is 2^32
    uint32_t modulationStep;         // per sample
    uint32_t modulationPhaseOffset;  // added for the right tap
    int32_t modulationDepth;         // samples
    float feedback;
    float dry;
    float wet;  // 0 switches the unit off

    // Attaches the two lines (mask + 1 samples each), clears them and rewinds.
    void init(float* left, float* right, uint32_t lineMask);
    // d0..d6: wet, feedback, time left, time right, modulation rate, depth,
    // phase offset (0..128); feedback 128 acts as 127. timeStep is 8 (channel)
    // or 248 (global) samples.
    // The lines, the write index and the modulation phase are left alone.
    void setup(const float* d, float timeStep);
    // Channel insert: the interleaved frames in place.
    void processChannel(float* frames, uint32_t frameCount);
    // Global send: reads the mono bus and adds the wet signal into the
    // interleaved master frames (there is no dry path).
    void processGlobal(const float* bus, float* master, uint32_t frameCount);
};

}  // namespace velmora
