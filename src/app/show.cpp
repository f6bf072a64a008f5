// The live show: start-up in its fixed order, the frame loop, teardown in reverse.
#include "render/show.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/dev_layer.h"
#include "app/frame_loop.h"
#include "app/modes.h"
#include "app/program_warmup.h"
#include "app/show_stats.h"
#include "app/song_choice.h"
#include "music/audio_out.h"
#include "music/music.h"
#include "platform/clock.h"
#include "platform/exit_status.h"
#include "platform/gl_loader.h"
#include "platform/startup_error.h"
#include "platform/window.h"
#include "render/build_error.h"
#include "render/scene_sequence.h"
#include "render/sync_uniforms.h"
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
    const int32_t width = options.width;
    const int32_t height = options.height;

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
    std::unique_ptr<Window> window = Window::create(width, height, options.fullscreen, &error);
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

    // Under --dev the sequence reads the transport's show time.
    dudarud::SceneSequence sequence(dev ? dev->showClock() : nullptr);

    // The music starts here (pre-scan, note tables, audio from song time 0), before
    // the show is built, so that the build time is not heard as a gap; then the
    // passes are compiled and the scenes appended. Without a sound device the
    // show goes on silently, its picture still following the note tables.
    // Declared after the sequence, the music is torn down first: its audio
    // output closes before the player goes.
    if (options.seed) setLfoSeed(*options.seed);
    Music music(song->data(), song->size());
    music.setAvOffsetMs(options.avOffsetMs);
    if (dev) dev->prepareMusic(music);
    music.load();
    if (dev) {
        // The whole song is scanned, so the tables can follow any seek.
        music.playWholeSongFrom(0);
    } else {
        music.play(startMs);
    }
    // --scale renders every pass smaller and scales the last one up to the window.
    const int32_t renderWidth = dudarud::scaledSize(width, options.scale);
    const int32_t renderHeight = dudarud::scaledSize(height, options.scale);
    try {
        if (dev) {
            dudarud::buildShowFrom(sequence, renderWidth, renderHeight, dev->stageSource());
        } else {
            dudarud::buildShow(sequence, renderWidth, renderHeight);
        }
        if (renderWidth != width || renderHeight != height) sequence.scaleUpTo(width, height);
    } catch (const dudarud::BuildError& buildError) {
        // A stage that does not compile or link would draw nothing for the whole show.
        reportStartupError(std::string("The show could not be built: ") +
                           (dev ? dev->describe(buildError) : buildError.what()));
        return 1;
    }

    // Every program ready before the frame that first draws it (app/program_warmup.h).
    std::optional<ProgramWarmup> warmup;
    if (!dev) warmup.emplace(sequence, startMs, renderWidth, renderHeight, width, height);

    if (dev) {
        dev->start(*window, sequence, music);
    } else {
        // The show's time 0 is the end of start-up (--start S puts the end of
        // start-up at show time S, as the music was put at song time S).
        sequence.restartClock();
        sequence.startTime -= startMs * 1'000'000;
    }

    // --stats: each frame's time, from its start to the next frame's, goes to
    // the scene it drew.
    FrameStats frameStats(sequence.scenes.size());
    int64_t frameStartNs = 0;
    int statsScene = -1;
    auto endFrameForStats = [&](int64_t nowNs) {
        if (statsScene >= 0) frameStats.add(static_cast<size_t>(statsScene), nowNs - frameStartNs);
    };

    FrameSteps steps;
    steps.pump = [&] {
        window->pump();
        if (dev) dev->afterPump();
    };
    steps.draw = [&] {
        if (dev) dev->beforeDraw();
        if (options.stats) {
            const int64_t nowNs = Clock::now();
            endFrameForStats(nowNs);
            frameStartNs = nowNs;
            statsScene = sequence.currentSceneIndex();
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
        for (const auto& scene : sequence.scenes) sceneNames.push_back(scene.root->name);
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
