// --frame: one picture of the show on the headless context, written as a PNG.
#include "app/frame_mode.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/frame_grid.h"
#include "app/modes.h"
#include "app/png_writer.h"
#include "app/song_choice.h"
#include "music/music.h"
#include "render/show.h"
#include "render/sync_uniforms.h"
#include "render/uniform_feed.h"

namespace velmora {

namespace {

// Prints the message with the program's prefix on stderr and hands back the status, so callers can
// return fail(...) directly.
int fail(int status, const std::string& message) {
    std::fprintf(stderr, "velmora: %s\n", message.c_str());
    return status;
}

// Refuses early, before any rendering, a path whose folder is missing or closed to
// us, or that names a folder. Writing the file remains the final test.
bool outputLooksWritable(const std::string& path, std::string* why) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (path.empty()) {
        *why = "--out needs a file name";
        return false;
    }
    // With an error_code, is_directory does not throw; a path that does not exist yet gives false
    // here and goes on to the folder checks.
    if (fs::is_directory(path, ec)) {
        *why = "--out \"" + path + "\" is a folder, not a file";
        return false;
    }
    fs::path folder = fs::path(path).parent_path();
    // A bare name such as "out.png" has an empty parent path, so its folder is the current
    // directory.
    if (folder.empty()) folder = ".";
    if (!fs::is_directory(folder, ec)) {
        *why = "cannot write \"" + path + "\": folder \"" + folder.string() + "\" does not exist";
        return false;
    }
    // Only the folder's write permission is tested; an existing file that is read-only still
    // passes and fails later in writePng.
    if (access(folder.c_str(), W_OK) != 0) {
        *why = "cannot write \"" + path + "\": folder \"" + folder.string() + "\" is not writable";
        return false;
    }
    return true;
}

// Show times beyond this all give the same picture (the show ended long before),
// and clamping keeps the nanosecond count far from overflow.
constexpr double kLatestSeconds = 1.0e6;

}  // namespace

int renderFrame(const FrameRequest& request, const SceneBuilder& build) {
    // NaN and infinity fail isfinite, so they are refused with status 2 before any GL setup.
    if (!std::isfinite(request.showSeconds) || request.showSeconds < 0.0) {
        return fail(2, "--frame needs a show time of 0 seconds or later");
    }
    if (request.width <= 0 || request.height <= 0) {
        return fail(2, "--size must give a width and height above 0");
    }
    std::string why;
    if (!outputLooksWritable(request.outPath, &why)) return fail(2, why);

    std::string error;
    const auto show = OfflineShow::create(request.width, request.height, build, &error);
    // A show that cannot be set up exits with 1, unlike the request errors, which exit with 2.
    if (!show) return fail(1, error);
    // For example, 2e6 s becomes 1e6 s, or 1e15 ns, well inside int64_t.
    const double seconds = std::min(request.showSeconds, kLatestSeconds);
    const bool pastTheEnd =
        !show->draw(std::llround(seconds * 1.0e9), request.sync ? &*request.sync : nullptr);
    // The pixels are read even past the end, so an empty picture is still written and the exit
    // status is 0.
    const std::vector<uint8_t> pixels = show->pixels();
    if (pastTheEnd) {
        std::fprintf(stderr, "velmora: %.3f s is past the end of the show; the picture is empty\n",
                     request.showSeconds);
    }
    if (!writePng(request.outPath, request.width, request.height, pixels, &error)) {
        return fail(2, "cannot write \"" + request.outPath + "\": " + error);
    }
    return 0;
}

int runFrame(const Options& options, const SceneBuilder& build) {
    FrameRequest request;
    request.showSeconds = options.frameSeconds.value_or(0.0);
    // Either dimension being nonzero replaces both: 800 by 0 keeps height 0, which renderFrame
    // refuses.
    if (options.sizeWidth != 0 || options.sizeHeight != 0) {
        request.width = options.sizeWidth;
        request.height = options.sizeHeight;
    }
    request.outPath = options.outPath;

    std::string error;
    const auto song = chooseSong(options, error);
    if (!song) return fail(2, error);
    Music music(song->data(), song->size());
    music.start(false);
    // Same test as renderFrame: a bad time skips the stepping and is reported there.
    if (std::isfinite(request.showSeconds) && request.showSeconds >= 0.0) {
        // Steps the music's tables along frames at options.fps to the clamped show time, as the
        // live show's seek does.
        FrameGridSync grid(music, std::min(request.showSeconds, kLatestSeconds), options.fps);
        grid.updateThrough(-1);
    }
    // Taken after the stepping, so the uniforms come from tables at the requested time.
    request.sync = syncSourceOf(music);
    return renderFrame(request, build);
}

int runFrame(const Options& options) {
    return runFrame(options, dudarud::buildShow);
}

}  // namespace velmora
