// --frame: one picture of the show on the headless context, written as a PNG.
#include "app/capture/frame_mode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "sync/frame_grid.h"
#include "app/cli/modes.h"
#include "app/capture/png_writer.h"
#include "app/cli/seconds_text.h"
#include "app/songs/song_choice.h"
#include "music/music.h"
#include "platform/stop_request.h"
#include "render/show.h"
#include "sync/sync_uniforms.h"
#include "render/uniform_feed.h"

namespace velmora {

namespace {

int fail(int status, const std::string& message) {
    std::fprintf(stderr, "velmora: %s\n", message.c_str());
    return status;
}

// Show times beyond this all give the same picture (the show ended long before),
// and clamping keeps the nanosecond count far from overflow.
constexpr double kLatestSeconds = 1.0e6;

}  // namespace

int renderFrame(const FrameRequest& request, const SceneBuilder& build) {
    if (!std::isfinite(request.showSeconds) || request.showSeconds < 0.0) {
        return fail(2, "--frame needs a show time of 0 seconds or later");
    }
    if (request.width <= 0 || request.height <= 0) {
        return fail(2, "--size must give a width and height above 0");
    }
    // The output is checked and opened before any rendering, so a bad --out costs nothing.
    std::string error;
    // Ours first, so that the output file's handler, which removes the temporary
    // file, hands a stop request on to it.
    catchStopRequests();
    auto out = OutputFile::open(request.outPath, &error);
    if (!out) return fail(2, error);

    const auto show =
        OfflineShow::create(request.width, request.height, build, &error, request.scale);
    if (!show) return fail(1, error);
    const double seconds = std::min(request.showSeconds, kLatestSeconds);
    const bool pastTheEnd =
        !show->draw(std::llround(seconds * 1.0e9), request.sync ? &*request.sync : nullptr);
    const std::vector<uint8_t> pixels = show->pixels();
    if (pastTheEnd) {
        std::fprintf(stderr, "velmora: %s is past the end of the show; the picture is empty\n",
                     formatSeconds(request.showSeconds).c_str());
    }
    if (stopRequested()) {
        out->discard();
        return endStoppedOutput("velmora", "frame render");
    }
    if (!writePng(*out, request.width, request.height, pixels, &error)) return fail(2, error);
    return 0;
}

int runFrame(const Options& options, const SceneBuilder& build) {
    FrameRequest request;
    request.showSeconds = options.frameSeconds.value_or(0.0);
    if (options.sizeWidth != 0 || options.sizeHeight != 0) {
        request.width = options.sizeWidth;
        request.height = options.sizeHeight;
    }
    request.outPath = options.outPath;
    request.scale = options.scale;

    std::string error;
    const auto song = chooseSong(options, error);
    if (!song) return fail(2, error);
    Music music(song->data(), song->size());
    music.start(false);
    if (std::isfinite(request.showSeconds) && request.showSeconds >= 0.0) {
        stepTablesTo(music, std::min(request.showSeconds, kLatestSeconds), options.fps);
    }
    request.sync = syncSourceOf(music);
    return renderFrame(request, build);
}

int runFrame(const Options& options) {
    // Only the scene the picture shows is built: the others' programs and render
    // targets would cost more than the picture itself. renderFrame checks the time
    // before anything is built.
    const double seconds = std::min(options.frameSeconds.value_or(0.0), kLatestSeconds);
    const int64_t showMs =
        std::isfinite(seconds) && seconds >= 0.0 ? std::llround(seconds * 1.0e9) / 1'000'000 : -1;
    const dudarud::SceneChoice shown = dudarud::scenesShownBetween(showMs, showMs + 1);
    return runFrame(options,
                    [shown](dudarud::SceneSequence& sequence, int32_t width, int32_t height) {
                        dudarud::buildShowScenes(sequence, width, height, shown);
                    });
}

}  // namespace velmora
