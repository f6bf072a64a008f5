// --frame: the picture the show would put in the window at a given show time,
// rendered headlessly and written as a PNG.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/capture/offline_show.h"
#include "app/cli/options.h"
#include "render/uniform_feed.h"

namespace velmora {

// Size used when --size is not given: the show's own default render size.
inline constexpr int32_t kDefaultFrameWidth = 1920;
inline constexpr int32_t kDefaultFrameHeight = 1080;

struct FrameRequest {
    double showSeconds = 0.0;  // show time of the picture, 0 or later
    int32_t width = kDefaultFrameWidth;
    int32_t height = kDefaultFrameHeight;
    std::string outPath;
    // Every pass renders at this share of the size; the picture is scaled up.
    double scale = 1.0;
    // The music-sync values the frame is drawn with; when empty the music rows
    // are not fed.
    std::optional<dudarud::SyncSource> sync;
};

// Renders and writes the picture. Returns the exit status: 0 written, 1 when GL or a
// pass cannot be set up (the reason on stderr), 2 for a bad request or an output
// file that cannot be written.
int renderFrame(const FrameRequest& request, const SceneBuilder& build);

// --frame as the command line asks, drawn by build's scenes with the music-sync
// values of the song (the embedded one or --song's) as a capture at --fps would
// have them at that frame: the note tables updated once per frame before it.
int runFrame(const Options& options, const SceneBuilder& build);

}  // namespace velmora
