// --video FILE --size WxH [--fps N] [--from S] [--to S]: the show captured
// offline to a video with its soundtrack. Frame k is the picture of --frame
// (from + k/fps) at the same fps, and the sound is the --wav render of the same
// span; ffmpeg encodes both into FILE.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/capture/capture_progress.h"
#include "app/capture/ffmpeg_encoder.h"
#include "sync/frame_grid.h"
#include "app/cli/modes.h"
#include "app/capture/offline_show.h"
#include "app/songs/song_choice.h"
#include "music/end_fade.h"
#include "music/music.h"
#include "music/soundtrack.h"
#include "platform/exit_status.h"
#include "platform/file_info.h"
#include "platform/output_file.h"
#include "platform/stop_request.h"
#include "render/show.h"
#include "sync/sync_uniforms.h"
#include "synth/lfo_seed.h"

namespace velmora {
namespace {

constexpr double kShowSeconds = static_cast<double>(dudarud::kShowDurationMs) / 1000.0;
// The sound's end fade (music/end_fade.h) is counted in frames of its own; it
// must end where the pictures do.
static_assert((kEndFadeStartFrame + kEndFadeFrames) * 1000 ==
              static_cast<uint64_t>(dudarud::kShowDurationMs) * Music::kSampleRate);

// After the capture is cleaned up, the stop request ends us as it would have at once.
int endByStopSignal() {
    // A progress line on a terminal is ended first.
    std::fprintf(stderr, "%svelmora: capture stopped; no file written\n",
                 stderrIsTerminal() ? "\n" : "");
    return endByStopRequest();
}

int fail(int status, const std::string& message) {
    std::fprintf(stderr, "velmora: %s\n", message.c_str());
    return status;
}

// Frames k >= 0 with from + k/fps before to. A span that is a whole number of
// frames but for rounding is that whole number.
int64_t frameCountOf(double fromSeconds, double toSeconds, int32_t fps) {
    const double frames = (toSeconds - fromSeconds) * fps;
    const double nearest = std::round(frames);
    if (std::abs(frames - nearest) < 1e-6) return static_cast<int64_t>(nearest);
    return static_cast<int64_t>(std::ceil(frames));
}

// The sound of song frames [first, first + count): the --wav render from song
// time 0 with the same seed, of which the frames before `first` are dropped,
// with the end-of-show fade the live output applies.
std::vector<int16_t> soundOfSpan(Music& music, uint64_t first, uint64_t count) {
    std::vector<int16_t> samples;
    samples.reserve(2 * count);
    uint64_t position = 0;
    SoundtrackLength length;
    length.frames = first + count;
    length.callback = &Music::liveRenderCallback;
    renderSoundtrack(music.player(), length, [&](const int16_t* pcm, uint32_t frames) {
        const uint64_t skip = position < first ? std::min<uint64_t>(first - position, frames) : 0;
        samples.insert(samples.end(), pcm + 2 * skip, pcm + 2 * static_cast<uint64_t>(frames));
        position += frames;
        return !stopRequested();
    });
    return samples;
}

// RGBA rows bottom first (GL) to RGB rows top first (video).
void toTopDownRgb(const std::vector<uint8_t>& rgba, int32_t width, int32_t height,
                  std::vector<uint8_t>& rgb) {
    rgb.resize(static_cast<size_t>(width) * height * 3);
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* from = &rgba[static_cast<size_t>(height - 1 - y) * width * 4];
        uint8_t* to = &rgb[static_cast<size_t>(y) * width * 3];
        for (int32_t x = 0; x < width; ++x) {
            to[3 * x] = from[4 * x];
            to[3 * x + 1] = from[4 * x + 1];
            to[3 * x + 2] = from[4 * x + 2];
        }
    }
}

}  // namespace

int runVideo(const Options& options) {
    const std::string& path = *options.videoPath;
    const auto format = videoFormatOf(path);
    if (!format) {
        return fail(kExitUsage,
                    "--video writes .mp4 (H.264 and AAC) or .mkv (lossless FFV1 and "
                    "FLAC) files; \"" +
                        path + "\" is neither");
    }
    if (options.sizeWidth <= 0 || options.sizeHeight <= 0) {
        return fail(kExitUsage, "--video needs --size WxH");
    }
    const double from = options.fromSeconds.value_or(0.0);
    const double to = options.toSeconds.value_or(kShowSeconds);
    if (from >= kShowSeconds || to > kShowSeconds || to <= from) {
        char range[96];
        std::snprintf(range, sizeof range, "--from and --to must lie within the show (0 to %.1f s)",
                      kShowSeconds);
        return fail(kExitUsage, range);
    }
    const int32_t fps = options.fps;
    const int64_t frameCount = frameCountOf(from, to, fps);

    EncoderSettings settings;
    settings.format = *format;
    settings.width = options.sizeWidth;
    settings.height = options.sizeHeight;
    settings.fps = fps;
    settings.sampleRate = Music::kSampleRate;
    const auto ffmpeg = PipedProcess::find("ffmpeg");
    if (!ffmpeg) {
#ifdef _WIN32
        return fail(kExitUsage,
                    "--video needs ffmpeg.exe, which is neither beside velmora.exe nor on PATH; "
                    "get a Windows build of ffmpeg (https://ffmpeg.org/download.html) and put "
                    "ffmpeg.exe from its bin folder beside velmora.exe");
#else
        return fail(kExitUsage,
                    "--video needs the ffmpeg program, which is not on PATH; install it "
                    "(on Debian or Ubuntu: sudo apt-get install ffmpeg)");
#endif
    }
    settings.program = *ffmpeg;

    std::string error;
    const auto song = chooseSong(options, error);
    if (!song) return fail(kExitUsage, error);

    // Ours first, so that the output file's handler, which removes the
    // temporary file, hands the signal on to it.
    catchStopRequests();
    auto output = OutputFile::open(path, &error);
    if (!output) return fail(kExitUsage, error);

    // The sound first, exactly as --wav renders it.
    setLfoSeed(options.seed.value_or(kOfflineLfoSeed));
    Music music(song->data(), song->size());
    music.start(false);
    const uint64_t firstSample = static_cast<uint64_t>(std::llround(from * Music::kSampleRate));
    const uint64_t sampleCount = static_cast<uint64_t>(
        std::llround(static_cast<double>(frameCount) * Music::kSampleRate / fps));
    std::vector<int16_t> samples = soundOfSpan(music, firstSample, sampleCount);
    if (stopRequested()) {
        output->discard();
        return endByStopSignal();
    }

    // Only the scenes the captured span shows are built.
    FrameGridSync grid(music, from, fps);
    const dudarud::SceneChoice shown = dudarud::scenesShownBetween(
        grid.frameNs(0) / 1'000'000, grid.frameNs(frameCount - 1) / 1'000'000 + 1);
    auto show = OfflineShow::create(
        settings.width, settings.height,
        [shown](dudarud::SceneSequence& sequence, int32_t width, int32_t height) {
            dudarud::buildShowScenes(sequence, width, height, shown);
        },
        &error, options.scale);
    if (!show) return fail(kExitEnvironment, error);

    settings.outputFd = output->fd();
    settings.outputPath = output->pathForWriter();
    auto encoder = FfmpegEncoder::start(
        settings, std::move(samples), [] { return stopRequested(); }, &error);
    if (!encoder) return fail(kExitEnvironment, error);

    CaptureProgress progress(frameCount, stderr, stderrIsTerminal());
    std::vector<uint8_t> rgb;
    int64_t framesTaken = 0;
    for (int64_t k = 0; k < frameCount; ++k) {
        // Frame k reads the tables as frame k - 1's update left them.
        grid.updateThrough(k - 1);
        const dudarud::SyncSource sync = syncSourceOf(music);
        show->draw(grid.frameNs(k), &sync);
        toTopDownRgb(show->pixels(), settings.width, settings.height, rgb);
        if (stopRequested() || !encoder->writeFrame(rgb.data(), &error)) break;
        framesTaken = k + 1;
        progress.framesDone(framesTaken);
    }
    // Even after a refused frame ffmpeg is waited for: its exit status says why.
    const bool finished = !stopRequested() && encoder->finish(&error);
    if (stopRequested()) {
        encoder.reset();
        output->discard();
        return endByStopSignal();
    }
    if (!finished) {
        // A full disk under ffmpeg is an output that cannot be written, like any other.
        std::string why;
        if (output->refusesMoreBytes(&why)) return fail(kExitUsage, why);
        return fail(kExitEnvironment, error);
    }
    if (framesTaken < frameCount) {
        return fail(kExitEnvironment, "ffmpeg exited (status 0) after taking " +
                                          std::to_string(framesTaken) + " of " +
                                          std::to_string(frameCount) + " frames; no file written");
    }
    encoder.reset();
    const int64_t size = openFileSize(output->fd());
    const uint64_t bytes = size > 0 ? static_cast<uint64_t>(size) : 0;
    // Stop requests wait while the file goes into place: one that came before is
    // honoured, and none can remove the file halfway through the rename.
    bool committed = false;
    {
        const StopRequestHold hold;
        if (stopRequested()) {
            output->discard();
            return endByStopSignal();
        }
        committed = output->commit(&error);
    }
    if (!committed) return fail(kExitUsage, error);
    progress.summary(path, fps, bytes);
    return kExitOk;
}

}  // namespace velmora
