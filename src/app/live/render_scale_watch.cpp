// Choosing a render scale from the frame times of each scene's first frames.
#include "app/live/render_scale_watch.h"

#include <algorithm>
#include <cmath>

namespace velmora {

RenderScaleWatch::RenderScaleWatch(double scale, int32_t pictureWidth, int32_t pictureHeight)
    : scale_(scale) {
    const double pixels = std::max(1.0, double(pictureWidth) * double(pictureHeight));
    floor_ = std::clamp(std::sqrt(kSmallestPixels / pixels), kLowestScale, 1.0);
}

std::optional<double> RenderScaleWatch::frameDone(int scene, int64_t frameNs) {
    if (scene != scene_) {
        scene_ = scene;
        frames_ = 0;
        measuredNs_ = 0;
        settled_ = false;
    }
    if (settled_ || scene < 0) return std::nullopt;
    ++frames_;
    if (frames_ <= kSkippedFrames) return std::nullopt;
    measuredNs_ += std::max<int64_t>(frameNs, 1);
    if (frames_ < kSkippedFrames + kMeasuredFrames) return std::nullopt;

    const double fps = kMeasuredFrames * 1e9 / double(measuredNs_);
    frames_ = 0;
    measuredNs_ = 0;
    if (fps >= kSlowFps || scale_ <= floor_) {
        settled_ = true;
        return std::nullopt;
    }
    // The time of a frame follows its pixels, the square of the scale.
    const double wanted = scale_ * std::sqrt(fps / kTargetFps);
    const double stepped = std::floor(wanted / kStep + 1e-9) * kStep;
    const double next = std::max(floor_, std::min(stepped, scale_ - kStep));
    if (next >= scale_) {
        settled_ = true;
        return std::nullopt;
    }
    scale_ = next;
    measuredFps_ = fps;
    return scale_;
}

}  // namespace velmora
