// No frame of the live show waits for a shader compile. Drivers such as Mesa's
// llvmpipe turn a program into machine code at its first draw, for the context
// that draws it (a second context does not share that code); a big scene takes a
// second or more, and the picture would stop for that long at the scene's first
// frame while the music plays on.
//
// So the scene of the first frame is drawn once, one pixel per pass, before the
// show clock starts. Each later scene is built again in a spare context of its
// own and drawn once there, one pixel per pass, on a worker thread while the
// scenes before it play (from the first frame on, or from the start-up when the
// show starts inside a scene); its first frame hands the window over to that
// context. A show that starts a few seconds before a change also warms the next
// scene before its clock starts.
// Only a frame that reaches a scene before the worker is done with it waits.
// Where no spare context can be made, a scene compiles at its first frame, as
// it always did.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "platform/spare_gl_context.h"
#include "render/picture_fit.h"
#include "render/scene_sequence.h"

namespace velmora {

class ProgramWarmup {
public:
    // `sequence` holds the whole show, built, with the window's context current. firstFrameMs is
    // the show time of the first frame; the render size is the passes' size, the window size the
    // size they are scaled up to.
    ProgramWarmup(dudarud::SceneSequence& sequence, int64_t firstFrameMs, int32_t renderWidth,
                  int32_t renderHeight, const dudarud::Viewport& place, bool scaled);
    // Stops the worker after the scene in hand and leaves the window's own context
    // current.
    ~ProgramWarmup();

    ProgramWarmup(const ProgramWarmup&) = delete;
    ProgramWarmup& operator=(const ProgramWarmup&) = delete;

    // The sequence that draws this frame, whose scene is sceneIndex by a clock
    // reading just taken (-1 past the end), with its context current: a later
    // scene's spare sequence once it is ready, otherwise the window's own. A
    // spare sequence reads the time of this call for the whole frame, so it
    // draws the scene it was chosen for.
    dudarud::SceneSequence& sequenceFor(int sceneIndex);

    // True when the worker is done with the scene after the first (warm, or left
    // to compile at its first frame); false when there is none.
    bool nextSceneDone() const;

    // Every pass of every sequence renders at width x height from its next frame
    // on (the render scale changed). Applied to each sequence when it next
    // draws, in its own context.
    void resizePasses(int32_t width, int32_t height);

private:
    struct Spare {
        size_t scene = 0;
        std::unique_ptr<SpareGlContext> context;
        std::unique_ptr<dudarud::SceneSequence> sequence;  // made and destroyed in `context`
        std::promise<bool> built;                          // true once warm and released
        std::future<bool> ready = built.get_future();
        bool usable = false;  // known after `ready`
        bool waited = false;
        int32_t width = 0;  // the passes' render size, as built or last resized
        int32_t height = 0;
    };

    void warmSpares(int32_t renderWidth, int32_t renderHeight, dudarud::Viewport place,
                    bool scaled);
    // Gives the sequence about to draw the render size asked for last, in its
    // context (current by then).
    dudarud::SceneSequence& sized(dudarud::SceneSequence& sequence, int32_t& width,
                                  int32_t& height);
    void startWorker();
    Spare* spareFor(int sceneIndex);
    int64_t sceneStartMs(size_t index) const;

    dudarud::SceneSequence& own_;
    int firstScene_ = 0;
    std::vector<std::unique_ptr<Spare>> spares_;  // later scenes in playing order
    Spare* current_ = nullptr;                    // the spare whose context draws now
    int64_t frameNs_ = 0;                         // the spare sequences' clock
    std::atomic<bool> stop_{false};
    std::function<void()> startWorker_;  // set until the worker runs
    int64_t framesAsked_ = 0;
    std::thread worker_;
    int32_t wantWidth_ = 0;  // the render size asked for last
    int32_t wantHeight_ = 0;
    int32_t ownWidth_ = 0;  // the window's own sequence's render size
    int32_t ownHeight_ = 0;
};

}  // namespace velmora
