// A second OpenGL context made like the one current on the show's window, with
// objects of its own (nothing shared), so that programs can be built and first
// drawn on another thread while the window's context keeps drawing, and the
// window can then be handed over to it.
#pragma once

#include <memory>
#include <string>

namespace velmora {

class SpareGlContext {
public:
    // Needs the window's context current on the calling thread and leaves it
    // current. Null where the platform cannot make one; *error says why.
    static std::unique_ptr<SpareGlContext> createLikeCurrent(std::string* error);
    // Call on the thread that made it, with the spare context current nowhere.
    ~SpareGlContext();

    SpareGlContext(const SpareGlContext&) = delete;
    SpareGlContext& operator=(const SpareGlContext&) = delete;

    // Current on the calling thread, drawing into a hidden 1x1 surface of the
    // window's pixel format (so that programs drawn there are ready for the window).
    bool bindOffscreen();
    // Current on no thread.
    void unbind();
    // Current on the calling thread, drawing into the window, in place of the
    // window's own context.
    bool bindToWindow();
    // The window's own context current on the calling thread again.
    void restoreWindowContext();

private:
    SpareGlContext() = default;
    static std::unique_ptr<SpareGlContext> createLikeCurrentEgl(std::string* error);

    // An SDL window's context, or the headless EGL context of the offline modes
    // and tests (then `display_` is set and the window is its surface).
    void* display_ = nullptr;
    void* window_ = nullptr;         // the show's window or surface
    void* windowContext_ = nullptr;  // its own context
    void* hidden_ = nullptr;         // the 1x1 window or surface of the offscreen work
    void* context_ = nullptr;        // the spare context
};

}  // namespace velmora
