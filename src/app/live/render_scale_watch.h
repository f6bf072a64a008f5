// The live show's own render scale: on a renderer too slow for the picture's size
// (a software one, say), each scene's first frames decide whether the passes
// render smaller, so the show stays watchable instead of running at 1 fps. The
// user's --scale turns it off.
#pragma once

#include <cstdint>
#include <optional>

namespace velmora {

class RenderScaleWatch {
public:
    // Frames below this rate are far too slow to watch; a lower scale aims at
    // kTargetFps.
    static constexpr double kSlowFps = 20.0;
    static constexpr double kTargetFps = 30.0;
    // The first frames of a scene, or after a change of scale, carry shader
    // compiles and cache warm-up; the ones after them are measured.
    static constexpr int kSkippedFrames = 2;
    static constexpr int kMeasuredFrames = 3;
    // Scales are chosen in steps of 1/20 and never below --scale's own floor, nor
    // below a render of 320x180 pixels' worth, which scaled up still shows the
    // scenes.
    static constexpr double kStep = 0.05;
    static constexpr double kLowestScale = 0.1;
    static constexpr double kSmallestPixels = 320.0 * 180.0;

    // Starts at `scale` for a picture of pictureWidth x pictureHeight.
    RenderScaleWatch(double scale, int32_t pictureWidth, int32_t pictureHeight);

    // After each frame: the scene it drew and how long it took from its start to
    // the next frame's. Returns the new scale when these frames call for one.
    std::optional<double> frameDone(int scene, int64_t frameNs);

    double scale() const { return scale_; }
    // The rate of the frames that led to the latest change.
    double measuredFps() const { return measuredFps_; }

private:
    double scale_;
    double floor_;
    double measuredFps_ = 0.0;
    int scene_ = -1;
    int frames_ = 0;
    int64_t measuredNs_ = 0;
    bool settled_ = false;  // this scene runs fast enough, or cannot go lower
};

}  // namespace velmora
