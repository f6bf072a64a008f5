// The live show's window and OpenGL context through SDL.
#include "platform/window.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/gl_loader.h"
#include "platform/gl.h"
#include "platform/linux/sdl_keys.h"
#include "platform/startup_error.h"

namespace velmora {

namespace {

constexpr char kTitle[] = "Kovra - Velmora";
constexpr int kNeededMajor = 4;
constexpr int kNeededMinor = 4;

std::string glString(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text != nullptr ? text : "";
}

// What the driver gives when asked for nothing in particular, for the error text
// when a 4.4 core context was refused.
std::string offeredVersion(SDL_Window* window) {
    SDL_GL_ResetAttributes();
    SDL_GLContext probe = SDL_GL_CreateContext(window);
    if (probe == nullptr) return "";
    std::string version = glString(GL_VERSION);
    SDL_GL_MakeCurrent(window, nullptr);
    SDL_GL_DeleteContext(probe);
    return version;
}

// "DISPLAY=:99" (and "WAYLAND_DISPLAY=wayland-0") as named in the environment.
std::string namedDisplays() {
    std::string text;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || value[0] == '\0') continue;
        text += (text.empty() ? "" : " or ") + std::string(name) + "=" + value;
    }
    return text;
}

}  // namespace

struct Window::Native {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool videoStarted = false;
};

Window::Window() : native_(std::make_unique<Native>()) {}

std::unique_ptr<Window> Window::create(int32_t width, int32_t height, bool fullscreen,
                                       std::string* error) {
    auto fail = [&](std::string text) {
        if (error) *error = std::move(text);
        return nullptr;
    };
    // SDL would quietly fall back to its invisible "offscreen" driver and the show
    // would play to nobody until killed.
    if (!displayNamed()) {
        return fail(
            "No X11 or Wayland display: neither DISPLAY nor WAYLAND_DISPLAY is set. "
            "Start the show from a desktop session (or under xvfb-run).");
    }

    std::unique_ptr<Window> self(new Window);
    self->width = width;
    self->height = height;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return fail(std::string("SDL could not start video: ") + SDL_GetError() +
                    ". Check that DISPLAY or WAYLAND_DISPLAY names a running display.");
    }
    self->native_->videoStarted = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr ||
        (std::strcmp(driver, "x11") != 0 && std::strcmp(driver, "wayland") != 0)) {
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        if (asked != nullptr && asked[0] != '\0') {
            return fail(std::string("SDL chose its \"") + (driver ? driver : "?") +
                        "\" video driver, which shows nothing. The show needs an X11 or "
                        "Wayland display; unset SDL_VIDEODRIVER or set it to x11 or wayland.");
        }
        // Nobody asked for another driver: SDL fell back to one that shows
        // nothing because the display named could not be opened.
        return fail("No X11 or Wayland display could be opened at " + namedDisplays() +
                    ": no server answers there, or it refuses this user. Start the show from "
                    "a desktop session (or under xvfb-run).");
    }

    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN |
                         (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS : 0);
    const int position = fullscreen ? SDL_WINDOWPOS_CENTERED_DISPLAY(0) : 0;
    // Full screen is made at the desktop's size: without a window manager nothing
    // would resize it, and the show would cover a corner of the screen.
    int32_t windowWidth = width;
    int32_t windowHeight = height;
    SDL_DisplayMode desktop;
    if (fullscreen && SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 &&
        desktop.h > 0) {
        windowWidth = desktop.w;
        windowHeight = desktop.h;
    }
    // Single-buffered as the show was made (the frame is on screen once GL has
    // finished); where the platform has no single-buffered configuration, a
    // double-buffered one and a swap per frame.
    std::string windowError;
    for (int doubleBuffer = 0; doubleBuffer <= 1 && self->native_->context == nullptr; ++doubleBuffer) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kNeededMajor);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kNeededMinor);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, doubleBuffer);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        if (self->native_->window != nullptr) SDL_DestroyWindow(self->native_->window);
        self->native_->window =
            SDL_CreateWindow(kTitle, position, position, windowWidth, windowHeight, flags);
        if (self->native_->window == nullptr) {
            windowError = SDL_GetError();
            continue;
        }
        self->native_->context = SDL_GL_CreateContext(self->native_->window);
    }
    if (self->native_->window == nullptr) {
        return fail("Could not create the window (" + windowError + ").");
    }
    if (self->native_->context == nullptr) {
        const std::string reason = SDL_GetError();
        const std::string offered = offeredVersion(self->native_->window);
        if (!offered.empty()) {
            return fail("The OpenGL driver offers only OpenGL " + offered +
                        ", and the show needs an OpenGL 4.4 core profile. Install a newer "
                        "graphics driver (Mesa 20 or later works).");
        }
        return fail("Could not create an OpenGL 4.4 core-profile context (" + reason +
                    "). Install a graphics driver with OpenGL 4.4.");
    }
    const std::string version = glString(GL_VERSION);
    const auto [major, minor] = parseGlVersion(version);
    if (major < kNeededMajor || (major == kNeededMajor && minor < kNeededMinor)) {
        return fail("The OpenGL driver gave OpenGL " + version +
                    ", and the show needs an OpenGL 4.4 core profile. Install a newer "
                    "graphics driver.");
    }

    GLint doubleBuffered = 0;
    glGetIntegerv(GL_DOUBLEBUFFER, &doubleBuffered);
    self->doubleBuffered_ = doubleBuffered != 0;
    // No wait for vertical retrace: the show runs as fast as the GPU allows.
    if (self->doubleBuffered_) SDL_GL_SetSwapInterval(0);

    SDL_ShowWindow(self->native_->window);
    // No pointer in the middle of a full-screen show.
    if (fullscreen) SDL_ShowCursor(SDL_DISABLE);
    int drawableWidth = 0;
    int drawableHeight = 0;
    SDL_GL_GetDrawableSize(self->native_->window, &drawableWidth, &drawableHeight);
    self->screenWidth = drawableWidth > 0 ? drawableWidth : windowWidth;
    self->screenHeight = drawableHeight > 0 ? drawableHeight : windowHeight;
    GlLoader::setDriverLookup([](const char* name) { return SDL_GL_GetProcAddress(name); });
    return self;
}

Window::~Window() {
    if (native_->context != nullptr) {
        SDL_GL_MakeCurrent(native_->window, nullptr);
        SDL_GL_DeleteContext(native_->context);
    }
    if (native_->window != nullptr) SDL_DestroyWindow(native_->window);
    if (native_->videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::pump() {
    pumpKeyEvents(keys, keyPresses, &pictureChanged);
}

void Window::waitForEvent(int32_t timeoutMs) {
    SDL_WaitEventTimeout(nullptr, timeoutMs);
}

void Window::setTitle(const std::string& title) {
    SDL_SetWindowTitle(native_->window, title.c_str());
}

void Window::present() {
    if (doubleBuffered_) SDL_GL_SwapWindow(native_->window);
}

std::string Window::glVersion() const {
    return glString(GL_VERSION);
}
std::string Window::glRenderer() const {
    return glString(GL_RENDERER);
}

}  // namespace velmora
