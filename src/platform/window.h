// The show's window: a window with an OpenGL 4.4 core context current on the
// main thread for the whole run, and the queue of released keys the frame loop reads.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/key_queue.h"

namespace velmora {

class Window {
public:
    // Opens the window titled "Kovra - Velmora": full screen covers the desktop of
    // the first display (made at the desktop's size, so that it covers it even
    // where no window manager resizes it), otherwise a framed window whose
    // drawable area is width x height. Makes its context current and points the GL loader at the
    // platform's lookup. On failure returns null and says in *error what failed and what to do.
    static std::unique_ptr<Window> create(int32_t width, int32_t height, bool fullscreen,
                                          std::string* error);
    ~Window();

    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Drains the window's events, appending released keys to `keys`.
    void pump();
    // Sleeps until the window has an event or timeoutMs have passed.
    void waitForEvent(int32_t timeoutMs);
    // Replaces the title the window opened with.
    void setTitle(const std::string& title);
    // Puts the finished frame on screen: nothing to do for a single-buffered
    // window, a swap when the platform only gave a double-buffered one.
    void present();

    bool doubleBuffered() const { return doubleBuffered_; }
    // GL_VERSION and GL_RENDERER of the context.
    std::string glVersion() const;
    std::string glRenderer() const;

    int32_t width = 0;   // requested width in pixels
    int32_t height = 0;  // requested height in pixels
    // The drawable area in pixels: the desktop's size in full screen, width x
    // height for a framed window.
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    // Windows virtual-key codes of released keys, oldest first; the frame loop
    // copies and empties it every frame.
    std::vector<int32_t> keys;
    // Where pump also appends key presses; null (the show's own default) keeps
    // only the releases above.
    std::vector<KeyPress>* keyPresses = nullptr;
    // Set by pump when the window was exposed, resized or shown again; the
    // reader clears it.
    bool pictureChanged = false;

private:
    Window();
    // The operating system's window and context, defined by each platform.
    struct Native;
    std::unique_ptr<Native> native_;
    bool doubleBuffered_ = false;
};

// Reads "major.minor" from the start of a GL_VERSION string; {0, 0} if there is none.
std::pair<int, int> parseGlVersion(const std::string& version);

}  // namespace velmora
