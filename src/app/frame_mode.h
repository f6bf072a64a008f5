// --frame: the picture the show would put in the window at a given show time,
// rendered headlessly and written as a PNG.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "render/scene_sequence.h"

namespace velmora {

// Size used when --size is not given: the show's own default render size.
inline constexpr int32_t kDefaultFrameWidth = 1920;
inline constexpr int32_t kDefaultFrameHeight = 1080;

struct FrameRequest {
    double showSeconds = 0.0;  // show time of the picture, 0 or later
    int32_t width = kDefaultFrameWidth;
    int32_t height = kDefaultFrameHeight;
    std::string outPath;
};

// Fills a sequence with scenes; the frame mode uses the show's own builder.
using SceneBuilder = std::function<void(dudarud::SceneSequence&, int32_t, int32_t)>;

// Renders and writes the picture. Returns the exit status: 0 written, 1 when GL or a
// pass cannot be set up (the reason on stderr), 2 for a bad request or an output
// file that cannot be written.
int renderFrame(const FrameRequest& request, const SceneBuilder& build);

}  // namespace velmora
