// The live show: start-up in its fixed order, the frame loop, teardown in reverse.
#include "render/show.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/cli/modes.h"
#include "app/dev/dev_layer.h"
#include "app/live/frame_loop.h"
#include "app/live/live_start.h"
#include "app/live/program_warmup.h"
#include "app/live/render_scale_watch.h"
#include "app/live/show_stats.h"
#include "app/songs/song_choice.h"
#include "music/music.h"
#include "platform/audio_out.h"
#include "platform/clock.h"
#include "platform/exit_status.h"
#include "platform/gl.h"
#include "platform/gl_loader.h"
#include "platform/startup_error.h"
#include "platform/window.h"
#include "render/build_error.h"
#include "render/picture_fit.h"
#include "render/scene_sequence.h"
#include "render/uniform_feed.h"
#include "sync/sync_uniforms.h"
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

// Start-up in its fixed order, the frame loop's steps, and teardown in reverse:
// the members are declared in the order they are made, so the music (its audio
// output closing before the player goes) goes first, then the warm-up, the scene
// sequence and the window, whose context the others need.
class LiveShow {
public:
    explicit LiveShow(const Options& options) : options_(options) {}

    // Each start-up step; 0 when the show can run, else the exit status.
    int start() {
        if (const int status = openSong()) return status;
        if (const int status = openWindow()) return status;
        makeSequenceAndMusic();
        choosePicture();
        if (const int status = buildScenes()) return status;
        startClocks();
        return 0;
    }

    // The frames until Escape or the end, then --stats; the exit status.
    int run() {
        FrameSteps steps;
        steps.pump = [this] { pumpEvents(); };
        steps.draw = [this] { return drawFrame(); };
        steps.afterDraw = [this] { afterFrame(); };
        const LoopExit exit = runFrameLoop(window_->keys, steps);
        if (options_.stats) printStats(exit);
        // The statistics must have reached standard output for the run to count
        // as done.
        return finishStandardOutput("velmora", 0);
    }

private:
    // --dev: the authoring layer, whose stages and song come from a source tree.
    // A --song file that cannot be used stops the show before any window opens.
    int openSong() {
        std::string songError;
        if (options_.devDir) {
            dev_ = DevLayer::open(options_, &songError);
            if (!dev_) {
                std::fprintf(stderr, "velmora: %s\n", songError.c_str());
                return 2;
            }
        }
        song_ = dev_ ? std::optional(dev_->song()) : chooseSong(options_, songError);
        if (!song_) {
            std::fprintf(stderr, "velmora: %s\n", songError.c_str());
            return 2;
        }
        startMs_ = std::llround(std::min(options_.startSeconds.value_or(0.0), kLatestStartSeconds) *
                                1000.0);
        return 0;
    }

    // The window comes first: everything after it needs its GL context current.
    // The scene sequence resolves the GL entry points, builds the full-screen quad
    // and reads the clock. Calling a null entry point later would crash the show,
    // so a driver that lacks one stops it here instead.
    int openWindow() {
        std::string error;
        window_ = Window::create(options_.width, options_.height, options_.fullscreen, &error);
        if (!window_) {
            reportStartupError(error);
            return 1;
        }
        GlLoader::load();
        const auto missing = GlLoader::missingCalledEntryPoints();
        if (!missing.empty()) {
            reportStartupError("The OpenGL driver lacks functions the show calls: " +
                               joined(missing) + ". Install a driver with OpenGL 4.4.");
            return 1;
        }
        return 0;
    }

    // Under --dev the sequence reads the transport's show time; otherwise the
    // song time the listener hears, held at the start until it is heard
    // (startClocks): a sound that starves or skips holds or moves the picture with
    // it. Until the sound starts, the plain clock.
    // The song is scanned here; the sound starts after the passes are built,
    // together with the show clock. Without a sound device the show goes on
    // silently, its picture still following the note tables.
    void makeSequenceAndMusic() {
        sequence_ = std::make_unique<dudarud::SceneSequence>(
            dev_ ? dev_->showClock() : dudarud::SceneSequence::ClockFunction([this] {
                if (heardMusic_ == nullptr) return Clock::now();
                return std::max(sequence_->startTime + heardMusic_->heardSongNs(), heardStartNs_);
            }));
        if (options_.seed) setLfoSeed(*options_.seed);
        music_ = std::make_unique<Music>(song_->data(), song_->size());
        music_->setAvOffsetMs(options_.avOffsetMs);
        music_->load();
        prepareLiveShow(*music_);
    }

    // The picture: full screen without a size is the desktop's size; a size given
    // is scaled to fit the screen, its aspect ratio kept, with black bars. --scale
    // renders every pass smaller and scales the last one up into that place.
    // Unless the user chose a scale, the show lowers it on a renderer too slow
    // for the picture (not in --dev, whose author wants the picture as it is).
    void choosePicture() {
        const bool desktopPicture = options_.fullscreen && !options_.sizeGiven;
        width_ = desktopPicture ? window_->screenWidth : options_.width;
        height_ = desktopPicture ? window_->screenHeight : options_.height;
        place_ = options_.fullscreen ? dudarud::fitPicture(width_, height_, window_->screenWidth,
                                                           window_->screenHeight)
                                     : dudarud::Viewport{0, 0, width_, height_};
        if (!options_.scaleGiven && !dev_) scaleWatch_.emplace(options_.scale, width_, height_);
        renderWidth_ = dudarud::scaledSize(width_, options_.scale);
        renderHeight_ = dudarud::scaledSize(height_, options_.scale);
        scaled_ = scaleWatch_ || renderWidth_ != place_.width || renderHeight_ != place_.height ||
                  place_.x != 0 || place_.y != 0;
    }

    // A stage that does not compile or link would draw nothing for the whole show.
    int buildScenes() {
        try {
            if (dev_) {
                dudarud::buildShowFrom(*sequence_, renderWidth_, renderHeight_,
                                       dev_->stageSource());
            } else {
                dudarud::buildShow(*sequence_, renderWidth_, renderHeight_);
            }
            if (scaled_) sequence_->scaleUpInto(place_);
        } catch (const dudarud::BuildError& buildError) {
            reportStartupError(std::string("The show could not be built: ") +
                               (dev_ ? dev_->describe(buildError) : buildError.what()));
            return 1;
        }
        // Every program ready before the frame that first draws it
        // (app/live/program_warmup.h).
        if (!dev_) {
            warmup_.emplace(*sequence_, startMs_, renderWidth_, renderHeight_, place_, scaled_);
        }
        return 0;
    }

    // One time base: the sound (from --start S, a seek) and the show clock start
    // together after the build. Show time is the heard song time; frames drawn
    // before the device's latency has passed show the start.
    void startClocks() {
        if (dev_) {
            startLiveShow(*music_, 0, true);
            dev_->start(*window_, *sequence_, *music_);
        } else {
            sequence_->startTime = startLiveShow(*music_, startMs_, true);
            heardStartNs_ = sequence_->startTime + startMs_ * 1'000'000;
            heardMusic_ = music_.get();
        }
        frameStats_.emplace(sequence_->scenes.size());
    }

    // A paused --dev show draws only when something changed; in between it
    // sleeps until an event or the next look at the files.
    void pumpEvents() {
        if (dev_ && !dev_->frameWanted()) window_->waitForEvent(dev_->idleWaitMs());
        window_->pump();
        if (dev_) dev_->afterPump();
    }

    // The scene time is read once for the uniforms; render reads the clock again
    // to choose the scene, then flushes and finishes all GL work.
    bool drawFrame() {
        frameDrawn_ = !dev_ || dev_->takeFrameWanted();
        if (!frameDrawn_) return true;
        if (dev_) dev_->beforeDraw();
        watchScale(Clock::now());
        if (options_.stats) startStatsFrame(Clock::now());
        dudarud::SceneSequence& shown =
            warmup_ ? warmup_->sequenceFor(sequence_->currentSceneIndex()) : *sequence_;
        const int64_t sceneTimeMs = shown.sceneTimeMs();
        const dudarud::SyncSource sync = syncSourceOf(*music_);
        dudarud::feedUniforms(shown, renderWidth_, renderHeight_, sceneTimeMs, &sync);
        const bool over = shown.render();
        if (!over) window_->present();
        return !over;
    }

    // The note-time tables advance to the music's clock after the frame, so the
    // next frame's uniforms come from this update.
    void afterFrame() {
        if (!frameDrawn_) return;
        if (dev_) {
            dev_->afterDraw();
        } else {
            music_->update();
        }
    }

    // The render scale the watch chooses takes effect from the next frame on.
    void watchScale(int64_t nowNs) {
        if (!scaleWatch_) return;
        const int measuredScene = watchScene_;
        const int64_t took = nowNs - watchFrameStartNs_;
        watchFrameStartNs_ = nowNs;
        watchScene_ = sequence_->currentSceneIndex();
        if (measuredScene < 0) return;
        const auto chosen = scaleWatch_->frameDone(measuredScene, took);
        if (!chosen) return;
        renderWidth_ = dudarud::scaledSize(width_, *chosen);
        renderHeight_ = dudarud::scaledSize(height_, *chosen);
        if (warmup_) {
            warmup_->resizePasses(renderWidth_, renderHeight_);
        } else {
            sequence_->resizePasses(renderWidth_, renderHeight_);
        }
        announceScale(measuredScene, *chosen);
    }

    void announceScale(int measuredScene, double scale) {
        if (!scaleAnnounced_) {
            std::fprintf(stderr,
                         "velmora: the %s ran at %.1f fps on %s at %dx%d; rendering at --scale "
                         "%.2f (%dx%d) from here on, scaled up. Give --scale F (0.1 to 1) to "
                         "choose the scale yourself.\n",
                         dudarud::sceneName(measuredScene), scaleWatch_->measuredFps(),
                         window_->glRenderer().c_str(), width_, height_, scale, renderWidth_,
                         renderHeight_);
            scaleAnnounced_ = true;
        } else {
            std::fprintf(stderr,
                         "velmora: the %s ran at %.1f fps; rendering at --scale %.2f (%dx%d)\n",
                         dudarud::sceneName(measuredScene), scaleWatch_->measuredFps(), scale,
                         renderWidth_, renderHeight_);
        }
    }

    // --stats: each frame's time, from its start to the next frame's, goes to
    // the scene it drew.
    void endStatsFrame(int64_t nowNs) {
        if (statsScene_ >= 0) {
            frameStats_->add(static_cast<size_t>(statsScene_), nowNs - frameStartNs_);
        }
    }

    void startStatsFrame(int64_t nowNs) {
        endStatsFrame(nowNs);
        frameStartNs_ = nowNs;
        // The redraws of a paused --dev show say nothing of its speed.
        statsScene_ = dev_ && dev_->paused() ? -1 : sequence_->currentSceneIndex();
    }

    // An Escape ends the frame in progress; the frame that found the show over
    // drew nothing. Read while the audio output is still open: the music closes it.
    void printStats(LoopExit exit) {
        if (exit == LoopExit::Escape) endStatsFrame(Clock::now());
        std::vector<std::string> sceneNames;
        for (size_t i = 0; i < sequence_->scenes.size(); ++i) {
            sceneNames.push_back(dudarud::sceneName(static_cast<int>(i)));
        }
        const AudioLoad load = AudioOut::load();
        std::fputs(
            formatStats(*frameStats_, sceneNames, music_->audioOpen() ? &load : nullptr).c_str(),
            stdout);
    }

    const Options& options_;
    std::unique_ptr<DevLayer> dev_;
    std::optional<std::vector<uint8_t>> song_;
    int64_t startMs_ = 0;
    int64_t heardStartNs_ = INT64_MIN;  // the clock's floor until the sound starts
    Music* heardMusic_ = nullptr;       // the sound the picture follows, once started

    std::unique_ptr<Window> window_;
    std::unique_ptr<dudarud::SceneSequence> sequence_;
    std::unique_ptr<Music> music_;

    int32_t width_ = 0;  // the picture
    int32_t height_ = 0;
    dudarud::Viewport place_{};
    int32_t renderWidth_ = 0;  // the passes
    int32_t renderHeight_ = 0;
    bool scaled_ = false;
    std::optional<RenderScaleWatch> scaleWatch_;
    std::optional<ProgramWarmup> warmup_;

    bool frameDrawn_ = false;
    int64_t watchFrameStartNs_ = 0;
    int watchScene_ = -1;
    bool scaleAnnounced_ = false;
    std::optional<FrameStats> frameStats_;
    int64_t frameStartNs_ = 0;
    int statsScene_ = -1;
};

}  // namespace

int runShow(const Options& options) {
    LiveShow show(options);
    if (const int status = show.start()) return status;
    return show.run();
}

}  // namespace velmora
