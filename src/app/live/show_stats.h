// What --stats reports when the live show ends: frames per scene with their
// mean rate and 95th-percentile frame time, and the audio callback's load.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio_out.h"

namespace velmora {

class FrameStats {
public:
    struct Summary {
        int64_t frames = 0;
        double meanFps = 0.0;        // frames over the time they took
        double p95FrameMs = 0.0;     // 95 in 100 frames took this long or less
        double medianFrameMs = 0.0;  // half of the frames took this long or less
        double longestFrameMs =
            0.0;  // a stall (a shader compiled at a scene's first frame) shows here
    };

    // Frame times are counted in steps: kFineStepNs up to kFineNs, then
    // kCoarseStepNs up to kLongestNs; a longer frame counts as kLongestNs. The
    // memory stays the same however long the show runs (an authoring session
    // may run for hours).
    static constexpr int64_t kFineStepNs = 10'000;
    static constexpr int64_t kFineNs = 100'000'000;
    static constexpr int64_t kCoarseStepNs = 1'000'000;
    static constexpr int64_t kLongestNs = 60'000'000'000;

    explicit FrameStats(size_t sceneCount) : scenes_(sceneCount) {}

    // A frame of scene `scene` took frameNs, from its start to the next frame's.
    void add(size_t scene, int64_t frameNs);
    Summary summary(size_t scene) const;

private:
    struct Scene {
        int64_t frames = 0;
        int64_t totalNs = 0;
        int64_t longestNs = 0;         // exact, not to a step
        std::vector<uint32_t> counts;  // frames per step, made on first use
    };
    std::vector<Scene> scenes_;
};

// One line per scene, named by sceneNames, then one for the sound: the share
// of one core its callback used and how many callbacks outlasted their buffer.
// audio null: the show played without an audio device.
std::string formatStats(const FrameStats& frames, const std::vector<std::string>& sceneNames,
                        const AudioLoad* audio);

}  // namespace velmora
