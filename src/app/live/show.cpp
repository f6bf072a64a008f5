// The live show: start-up in its fixed order, the frame loop, teardown in reverse.
#include "render/show.h"

#include "platform/gl.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/dev/dev_layer.h"
#include "app/dev/dev_title.h"
#include "app/live/frame_loop.h"
#include "app/live/live_start.h"
#include "app/cli/modes.h"
#include "app/live/program_warmup.h"
#include "app/live/render_scale_watch.h"
#include "app/live/show_stats.h"
#include "app/songs/song_choice.h"
#include "platform/audio_out.h"
#include "music/music.h"
#include "platform/clock.h"
#include "platform/exit_status.h"
#include "platform/gl_loader.h"
#include "platform/startup_error.h"
#include "platform/window.h"
#include "render/build_error.h"
#include "render/picture_fit.h"
#include "render/scene_sequence.h"
#include "sync/sync_uniforms.h"
#include "render/uniform_feed.h"
#include "synth/lfo_seed.h"

namespace velmora {

namespace {

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

// --start beyond this plays nothing but the end of the show either way, and the
// bound keeps the millisecond and nanosecond values far from overflow.
constexpr double kLatestStartSeconds = 1.0e6;

}  // namespace

int runShow(const Options& options) {
    // --dev: the authoring layer, whose stages and song come from a source tree.
    std::unique_ptr<DevLayer> dev;
    std::string songError;
    if (options.devDir) {
        dev = DevLayer::open(options, &songError);
        if (!dev) {
            std::fprintf(stderr, "velmora: %s\n", songError.c_str());
            return 2;
        }
    }

    // A --song file that cannot be used stops the show before any window opens.
    const auto song = dev ? std::optional(dev->song()) : chooseSong(options, songError);
    if (!song) {
        std::fprintf(stderr, "velmora: %s\n", songError.c_str());
        return 2;
    }
    const int64_t startMs =
        std::llround(std::min(options.startSeconds.value_or(0.0), kLatestStartSeconds) * 1000.0);

    // The window comes first: everything after it needs its GL context current.
    std::string error;
    std::unique_ptr<Window> window =
        Window::create(options.width, options.height, options.fullscreen, &error);
    if (!window) {
        reportStartupError(error);
        return 1;
    }

    // The scene sequence resolves the GL entry points, builds the full-screen quad
    // and reads the clock. Calling a null entry point later would crash the show,
    // so a driver that lacks one stops it here instead.
    GlLoader::load();
    const auto missing = GlLoader::missingCalledEntryPoints();
    if (!missing.empty()) {
        reportStartupError("The OpenGL driver lacks functions the show calls: " + joined(missing) +
                           ". Install a driver with OpenGL 4.4.");
        return 1;
    }

    // Under --dev the sequence reads the transport's show time; otherwise the
    // song time the listener hears, held at the start until it is heard (see
    // below): a sound that starves or skips holds or moves the picture with it.
    // Until the sound starts, the plain clock.
    Music* heardMusic = nullptr;
    int64_t heardStartNs = INT64_MIN;
    dudarud::SceneSequence sequence(
        dev ? dev->showClock()
            : dudarud::SceneSequence::ClockFunction([&heardMusic, &heardStartNs, &sequence] {
                  if (heardMusic == nullptr) return Clock::now();
                  return std::max(sequence.startTime + heardMusic->heardSongNs(), heardStartNs);
              }));

    // The song is scanned here; the sound starts after the passes are built,
    // together with the show clock (below). Without a sound device the show
    // goes on silently, its picture still following the note tables.
    // Declared after the sequence, the music is torn down first: its audio
    // output closes before the player goes.
    if (options.seed) setLfoSeed(*options.seed);
    Music music(song->data(), song->size());
    music.setAvOffsetMs(options.avOffsetMs);
    if (dev) dev->prepareMusic(music);
    music.load();
    prepareLiveShow(music);
    // The picture: full screen without a size is the desktop's size; a size given
    // is scaled to fit the screen, its aspect ratio kept, with black bars. --scale
    // renders every pass smaller and scales the last one up into that place.
    const bool desktopPicture = options.fullscreen && !options.sizeGiven;
    const int32_t width = desktopPicture ? window->screenWidth : options.width;
    const int32_t height = desktopPicture ? window->screenHeight : options.height;
    const dudarud::Viewport place =
        options.fullscreen
            ? dudarud::fitPicture(width, height, window->screenWidth, window->screenHeight)
            : dudarud::Viewport{0, 0, width, height};
    // Unless the user chose a scale, the show lowers it on a renderer too slow
    // for the picture (not in --dev, whose author wants the picture as it is).
    std::optional<RenderScaleWatch> scaleWatch;
    if (!options.scaleGiven && !dev) scaleWatch.emplace(options.scale, width, height);
    int32_t renderWidth = dudarud::scaledSize(width, options.scale);
    int32_t renderHeight = dudarud::scaledSize(height, options.scale);
    const bool scaled = scaleWatch || renderWidth != place.width || renderHeight != place.height ||
                        place.x != 0 || place.y != 0;
    try {
        if (dev) {
            dudarud::buildShowFrom(sequence, renderWidth, renderHeight, dev->stageSource());
        } else {
            dudarud::buildShow(sequence, renderWidth, renderHeight);
        }
        if (scaled) sequence.scaleUpInto(place);
    } catch (const dudarud::BuildError& buildError) {
        // A stage that does not compile or link would draw nothing for the whole show.
        reportStartupError(std::string("The show could not be built: ") +
                           (dev ? dev->describe(buildError) : buildError.what()));
        return 1;
    }

    // Every program ready before the frame that first draws it (app/live/program_warmup.h).
    std::optional<ProgramWarmup> warmup;
    if (!dev) warmup.emplace(sequence, startMs, renderWidth, renderHeight, place, scaled);

    if (dev) {
        startLiveShow(music, 0, true);
        dev->start(*window, sequence, music);
    } else {
        // One time base: the sound (from --start S, a seek) and the show clock
        // start together after the build. Show time is the heard song time;
        // frames drawn before the device's latency has passed show the start.
        sequence.startTime = startLiveShow(music, startMs, true);
        heardStartNs = sequence.startTime + startMs * 1'000'000;
        heardMusic = &music;
    }

    // --stats: each frame's time, from its start to the next frame's, goes to
    // the scene it drew.
    FrameStats frameStats(sequence.scenes.size());
    int64_t frameStartNs = 0;
    int statsScene = -1;
    auto endFrameForStats = [&](int64_t nowNs) {
        if (statsScene >= 0) frameStats.add(static_cast<size_t>(statsScene), nowNs - frameStartNs);
    };

    // The render scale the watch chooses takes effect from the next frame on.
    int64_t watchFrameStartNs = 0;
    int watchScene = -1;
    bool scaleAnnounced = false;
    auto watchFrame = [&](int64_t nowNs) {
        if (!scaleWatch) return;
        const int drawn = watchScene;
        const int64_t took = nowNs - watchFrameStartNs;
        watchFrameStartNs = nowNs;
        watchScene = sequence.currentSceneIndex();
        if (drawn < 0) return;
        const auto chosen = scaleWatch->frameDone(drawn, took);
        if (!chosen) return;
        renderWidth = dudarud::scaledSize(width, *chosen);
        renderHeight = dudarud::scaledSize(height, *chosen);
        if (warmup) {
            warmup->resizePasses(renderWidth, renderHeight);
        } else {
            sequence.resizePasses(renderWidth, renderHeight);
        }
        if (!scaleAnnounced) {
            std::fprintf(stderr,
                         "velmora: the %s ran at %.1f fps on %s at %dx%d; rendering at --scale "
                         "%.2f (%dx%d) from here on, scaled up. Give --scale F (0.1 to 1) to "
                         "choose the scale yourself.\n",
                         sceneName(drawn), scaleWatch->measuredFps(), window->glRenderer().c_str(),
                         width, height, *chosen, renderWidth, renderHeight);
            scaleAnnounced = true;
        } else {
            std::fprintf(
                stderr, "velmora: the %s ran at %.1f fps; rendering at --scale %.2f (%dx%d)\n",
                sceneName(drawn), scaleWatch->measuredFps(), *chosen, renderWidth, renderHeight);
        }
    };

    FrameSteps steps;
    // A paused --dev show draws only when something changed; in between it
    // sleeps until an event or the next look at the files.
    bool drawn = false;
    steps.pump = [&] {
        if (dev && !dev->frameWanted()) window->waitForEvent(dev->idleWaitMs());
        window->pump();
        if (dev) dev->afterPump();
    };
    steps.draw = [&] {
        drawn = !dev || dev->takeFrameWanted();
        if (!drawn) return true;
        if (dev) dev->beforeDraw();
        watchFrame(Clock::now());
        if (options.stats) {
            const int64_t nowNs = Clock::now();
            endFrameForStats(nowNs);
            frameStartNs = nowNs;
            // The redraws of a paused --dev show say nothing of its speed.
            statsScene = dev && dev->paused() ? -1 : sequence.currentSceneIndex();
        }
        dudarud::SceneSequence& drawn =
            warmup ? warmup->sequenceFor(sequence.currentSceneIndex()) : sequence;
        // The scene time is read once for the uniforms; render reads the clock again
        // to choose the scene, then flushes and finishes all GL work.
        const int64_t sceneTimeMs = drawn.sceneTimeMs();
        const dudarud::SyncSource sync = syncSourceOf(music);
        dudarud::feedUniforms(drawn, renderWidth, renderHeight, sceneTimeMs, &sync);
        const bool over = drawn.render();
        if (!over) window->present();
        return !over;
    };
    // The note-time tables advance to the music's clock after the frame, so the
    // next frame's uniforms come from this update.
    steps.afterDraw = [&] {
        if (!drawn) return;
        if (dev) {
            dev->afterDraw();
        } else {
            music.update();
        }
    };
    const LoopExit exit = runFrameLoop(window->keys, steps);

    if (options.stats) {
        // An Escape ends the frame in progress; the frame that found the show
        // over drew nothing.
        if (exit == LoopExit::Escape) endFrameForStats(Clock::now());
        std::vector<std::string> sceneNames;
        for (size_t i = 0; i < sequence.scenes.size(); ++i) {
            sceneNames.push_back(sceneName(static_cast<int>(i)));
        }
        // Read while the audio output is still open: the music closes it.
        const AudioLoad load = AudioOut::load();
        std::fputs(formatStats(frameStats, sceneNames, music.audioOpen() ? &load : nullptr).c_str(),
                   stdout);
    }

    // Teardown in reverse: music, then the scene sequence, then the window (the
    // unique_ptr releases the context and closes the window on return). The
    // statistics must have reached standard output for the run to count as done.
    return finishStandardOutput("velmora", 0);
}

}  // namespace velmora
