// The live show's window in the browser: the page's canvas with a WebGL2
// context. The page fits the canvas to the browser window with its aspect kept
// and goes full screen on a click or a key; present hands the frame to the
// browser and waits for its next animation frame.
#include "platform/window.h"

#include <emscripten.h>

#include "platform/gl.h"
#include "platform/web/webgl_canvas.h"

namespace velmora {

namespace {

constexpr char kTitle[] = "Kovra - Velmora";

// Released keys since the last call, as Windows virtual-key codes, into codes
// (at most capacity); returns how many.
EM_JS(int, pageTakeKeys, (int32_t* codes, int capacity), {
    const page = Module["velmoraPage"];
    const keys = page ? page.takeKeys(capacity) : [];
    for (let i = 0; i < keys.length; ++i) HEAP32[(codes >> 2) + i] = keys[i];
    return keys.length;
});
EM_JS(int, pageTakeResized, (), {
    const page = Module["velmoraPage"];
    return page && page.takeResized() ? 1 : 0;
});
EM_JS(void, pageSetTitle, (const char* title), { document.title = UTF8ToString(title); });
// Gives the frame to the browser: resumes on its next animation frame.
EM_ASYNC_JS(void, pageNextFrame, (), {
    await new Promise((resume) => requestAnimationFrame(resume));
});
EM_ASYNC_JS(void, pageWait, (int timeoutMs), {
    await new Promise((resume) => setTimeout(resume, timeoutMs));
});

std::string glString(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text != nullptr ? text : "";
}

}  // namespace

struct Window::Native {
    intptr_t context = 0;
};

Window::Window() : native_(std::make_unique<Native>()) {}

std::unique_ptr<Window> Window::create(int32_t width, int32_t height, bool, std::string* error) {
    std::unique_ptr<Window> self(new Window);
    // The canvas holds the picture at its own size; the page scales it to the
    // browser window, so the canvas is the whole screen the show knows of.
    self->native_->context = openWebGlCanvas(width, height, error);
    if (self->native_->context == 0) return nullptr;
    self->width = width;
    self->height = height;
    self->screenWidth = width;
    self->screenHeight = height;
    self->doubleBuffered_ = true;
    pageSetTitle(kTitle);
    return self;
}

Window::~Window() {
    closeWebGlCanvas(native_->context);
}

void Window::pump() {
    int32_t codes[64];
    const int count = pageTakeKeys(codes, 64);
    keys.insert(keys.end(), codes, codes + count);
    if (pageTakeResized()) pictureChanged = true;
}

void Window::waitForEvent(int32_t timeoutMs) {
    pageWait(timeoutMs);
}

void Window::setTitle(const std::string& title) {
    pageSetTitle(title.c_str());
}

void Window::present() {
    pageNextFrame();
}

std::string Window::glVersion() const {
    return glString(GL_VERSION);
}

std::string Window::glRenderer() const {
    return glString(GL_RENDERER);
}

}  // namespace velmora
