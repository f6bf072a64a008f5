// The show as a list of scenes played one after the other, with the show clock and
// the full-screen quad every pass draws.
#pragma once

#include "platform/gl.h"

#include <cstdint>
#include <functional>
#include <vector>

#include "render/picture_fit.h"
#include "render/scene.h"

namespace dudarud {

class SceneSequence {
public:
    // A clock reading in signed 64-bit nanoseconds.
    using ClockFunction = std::function<int64_t()>;

    // Loads the GL entry points, builds the quad and reads the clock as the show's
    // start. Needs a current GL context. Tests and the offline modes pass a clock of
    // their own; the show runs on Clock::now.
    explicit SceneSequence(ClockFunction clock = nullptr);
    ~SceneSequence();
    SceneSequence(const SceneSequence&) = delete;
    SceneSequence& operator=(const SceneSequence&) = delete;

    void createQuad();
    // Shows the scenes, built smaller than the window, at width x height: each
    // scene's last pass draws into a texture of its own, and render() copies it
    // up to the window with linear filtering. Call once the scenes are appended;
    // throws BuildError when such a texture cannot be made.
    void scaleUpTo(int32_t width, int32_t height);
    // The same into a part of the window (a picture fitted to a screen of another
    // shape); the window outside it is cleared to black every frame.
    void scaleUpInto(const Viewport& area);
    // Renders every pass at width x height from the next frame on (the scaled-up
    // picture stays where it is). Needs scaleUpTo or scaleUpInto first.
    void resizePasses(int32_t width, int32_t height);
    // Puts the show's time 0 at a fresh clock reading (the end of start-up).
    void restartClock() { startTime = clock_(); }

    // Milliseconds since the start time, truncated toward zero.
    int64_t elapsedMs() const;
    // Milliseconds since the start of the current scene; past the end of the show,
    // the elapsed time minus the show's length.
    int64_t sceneTimeMs() const;
    // Index of the scene that render() would draw now, or -1 past the end.
    int currentSceneIndex() const;
    // Clears the window and draws the current scene, then finishes all GL work.
    // True when the elapsed time is past the last scene (nothing drawn).
    bool render();

    std::vector<Scene> scenes;  // in playing order
    int64_t startTime = 0;      // clock reading at show time 0, nanoseconds
    GLuint vao = 0;             // the quad's vertex array
    GLuint vbo = 0;             // the quad's vertex buffer
    int32_t outputX = 0;        // where in the window the pictures are scaled up to,
    int32_t outputY = 0;        // from its lower left corner;
    int32_t outputWidth = 0;    // their size there;
    int32_t outputHeight = 0;   // 0 when the last passes draw into it directly

private:
    ClockFunction clock_;
};

// A render size of size x scale pixels, never below 1.
int32_t scaledSize(int32_t size, double scale);

}  // namespace dudarud
