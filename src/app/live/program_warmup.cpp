// The first scene warmed before the clock, each later scene built and warmed in
// a spare context on a worker thread, and the hand-over of the window.
#include "app/live/program_warmup.h"

#include <GL/gl.h>

#include <chrono>

#include "platform/gl_loader.h"
#include "render/build_error.h"
#include "render/show.h"

namespace velmora {

namespace {

// Draws every pass of the scene once, one pixel each, in render order (the
// quad's vertex array bound, as the sequence binds it for a frame). The driver
// compiles at the draw calls; the pixels themselves are left to the next flush.
void warmScene(dudarud::SceneSequence& sequence, size_t index) {
    glBindVertexArray(sequence.vao);
    const dudarud::Scene& scene = sequence.scenes[index];
    for (dudarud::Buffer* pass : scene.renderOrder()) pass->warm();
    glBindVertexArray(0);
    if (scene.root->fboId != 0) {
        // A scaled show's copy up to the window has shaders of its own; scaling
        // two pixels to one takes the same path as the real copy.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scene.root->fboId);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, 2, 2, 0, 0, 1, 1, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glFlush();
}

// A frame chosen for the old scene whose drawing reads the clock past the
// change would draw the new scene in a context that has not compiled it; frames
// that start this close to a change wait for it instead.
constexpr int64_t kChangeMarginMs = 3;

// A cold compile of a big scene takes the worker one to four seconds on a busy
// machine. A show that starts closer than this before a change (--start) could
// not count on it: the picture would stop at the change while the music played
// on. Its start-up waits for the next scene too, so the picture never stops once
// the clock runs.
constexpr int64_t kWarmBeforeStartMs = 5000;

}  // namespace

ProgramWarmup::ProgramWarmup(dudarud::SceneSequence& sequence, int64_t firstFrameMs,
                             int32_t renderWidth, int32_t renderHeight,
                             const dudarud::Viewport& place, bool scaled)
    : own_(sequence),
      firstScene_(dudarud::sceneShownAt(firstFrameMs)),
      ownWidth_(renderWidth),
      ownHeight_(renderHeight) {
    if (firstScene_ < 0) return;  // past the end: nothing will be drawn

    for (size_t scene = static_cast<size_t>(firstScene_) + 1; scene < own_.scenes.size(); ++scene) {
        auto spare = std::make_unique<Spare>();
        spare->scene = scene;
        std::string error;
        spare->context = SpareGlContext::createLikeCurrent(&error);
        if (!spare->context) break;  // this scene and the later ones compile at their first frames
        // The spare sequence's quad is made here, so that the GL entry points
        // are loaded while no other thread calls them.
        const bool bound = spare->context->bindOffscreen();
        if (bound) {
            spare->sequence = std::make_unique<dudarud::SceneSequence>([this] { return frameNs_; });
        }
        spare->context->restoreWindowContext();
        if (!bound) break;
        spares_.push_back(std::move(spare));
    }
    // A show that starts with a whole scene ahead starts the worker after its
    // first frame, so that the start-up and that frame have the cores to
    // themselves. One that starts inside a scene (--start) may have only a
    // moment before the next: its worker starts at once (a compile is one
    // thread's work, so it takes the other core while this one makes the first
    // scene ready, and shares them when the machine is busy).
    if (!spares_.empty()) {
        startWorker_ = [this, renderWidth, renderHeight, place, scaled] {
            worker_ = std::thread([this, renderWidth, renderHeight, place, scaled] {
                warmSpares(renderWidth, renderHeight, place, scaled);
            });
        };
        if (firstFrameMs > sceneStartMs(static_cast<size_t>(firstScene_))) startWorker();
    }
    warmScene(own_, static_cast<size_t>(firstScene_));
    if (!spares_.empty() &&
        sceneStartMs(spares_.front()->scene) - firstFrameMs <= kWarmBeforeStartMs) {
        startWorker();
        spares_.front()->ready.wait();
    }
}

void ProgramWarmup::warmSpares(int32_t renderWidth, int32_t renderHeight,
                               dudarud::Viewport place, bool scaled) {
    for (auto& spare : spares_) {
        bool warm = false;
        if (!stop_.load() && spare->context->bindOffscreen()) {
            try {
                dudarud::buildShowScenes(*spare->sequence, renderWidth, renderHeight,
                                         dudarud::SceneChoice().set(spare->scene));
                if (scaled) spare->sequence->scaleUpInto(place);
                spare->width = renderWidth;
                spare->height = renderHeight;
                warmScene(*spare->sequence, spare->scene);
                // All of it done before another thread makes the context current.
                glFinish();
                warm = true;
            } catch (const dudarud::BuildError&) {
                // The window's context built the same stages; should this one
                // fail anyway, the scene is drawn there.
            }
            spare->context->unbind();
        }
        spare->built.set_value(warm);
    }
}

void ProgramWarmup::startWorker() {
    if (!startWorker_) return;
    const std::function<void()> start = std::move(startWorker_);
    startWorker_ = nullptr;
    start();
}

int64_t ProgramWarmup::sceneStartMs(size_t index) const {
    int64_t startMs = 0;
    for (size_t i = 0; i < index; ++i) startMs += own_.scenes[i].durationMs;
    return startMs;
}

ProgramWarmup::Spare* ProgramWarmup::spareFor(int sceneIndex) {
    for (auto& spare : spares_) {
        if (static_cast<int>(spare->scene) == sceneIndex) return spare.get();
    }
    return nullptr;
}

dudarud::SceneSequence& ProgramWarmup::sequenceFor(int sceneIndex) {
    if (framesAsked_++ == 1) startWorker();
    // Close before a change to a spare's scene, the frame waits for the change.
    if (Spare* next = spareFor(sceneIndex + 1); next != nullptr && sceneIndex >= 0) {
        const int64_t changeMs = sceneStartMs(next->scene);
        if (changeMs - own_.elapsedMs() <= kChangeMarginMs) {
            while (own_.elapsedMs() < changeMs) std::this_thread::yield();
            sceneIndex = static_cast<int>(next->scene);
        }
    }
    // Past the end, the context that drew last draws the cleared window.
    Spare* spare = sceneIndex < 0 ? current_ : spareFor(sceneIndex);
    if (spare != nullptr && !spare->waited) {
        startWorker();  // a later scene already
        spare->waited = true;
        spare->usable = spare->ready.get() && spare->context->bindToWindow();
        if (spare->usable) {
            current_ = spare;
        } else {
            // This scene is drawn by the window's own context, which compiles it now.
            spare->context->restoreWindowContext();
            current_ = nullptr;
        }
    }
    if (spare == nullptr || !spare->usable) return sized(own_, ownWidth_, ownHeight_);
    frameNs_ = own_.startTime + own_.elapsedMs() * 1'000'000;
    spare->sequence->startTime = own_.startTime;
    return sized(*spare->sequence, spare->width, spare->height);
}

bool ProgramWarmup::nextSceneDone() const {
    return !spares_.empty() && spares_.front()->ready.wait_for(std::chrono::seconds(0)) ==
                                   std::future_status::ready;
}

void ProgramWarmup::resizePasses(int32_t width, int32_t height) {
    wantWidth_ = width;
    wantHeight_ = height;
}

dudarud::SceneSequence& ProgramWarmup::sized(dudarud::SceneSequence& sequence, int32_t& width,
                                             int32_t& height) {
    if (wantWidth_ != 0 && (width != wantWidth_ || height != wantHeight_)) {
        sequence.resizePasses(wantWidth_, wantHeight_);
        width = wantWidth_;
        height = wantHeight_;
    }
    return sequence;
}

ProgramWarmup::~ProgramWarmup() {
    stop_.store(true);
    if (worker_.joinable()) worker_.join();
    // Each spare sequence's GL objects are deleted in its own context.
    for (auto& spare : spares_) {
        if (spare->sequence && spare->context->bindToWindow()) spare->sequence.reset();
    }
    if (!spares_.empty()) spares_.front()->context->restoreWindowContext();
}

}  // namespace velmora
