// What --stats reports when the live show ends: frames per scene with their
// mean rate and 95th-percentile frame time, and the audio callback's load.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "music/audio_out.h"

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

    explicit FrameStats(size_t sceneCount) : frameNs_(sceneCount) {}

    // A frame of scene `scene` took frameNs, from its start to the next frame's.
    void add(size_t scene, int64_t frameNs);
    Summary summary(size_t scene) const;

private:
    std::vector<std::vector<int64_t>> frameNs_;  // per scene, in drawing order
};

// One line per scene, named by sceneNames, then one for the sound: the share
// of one core its callback used and how many callbacks outlasted their buffer.
// audio null: the show played without an audio device.
std::string formatStats(const FrameStats& frames, const std::vector<std::string>& sceneNames,
                        const AudioLoad* audio);

}  // namespace velmora
