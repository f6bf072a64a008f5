// The offline modes' context on Windows: a hidden window of the requested size
// with the live show's pixel format and a 4.4 core context; its default
// framebuffer is what is drawn to and read back.
#include "platform/headless_context.h"

#include <windows.h>

#include "platform/gl.h"
#include "platform/windows/wgl_context.h"

namespace velmora {

namespace {
LRESULT CALLBACK hiddenWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}
}  // namespace

std::unique_ptr<HeadlessContext> HeadlessContext::create(int width, int height,
                                                         std::string* error) {
    auto fail = [&](std::string text) {
        if (error) *error = std::move(text);
        return nullptr;
    };
    if (width <= 0 || height <= 0) return fail("headless context size must be positive");
    if (!registerGlWindowClass(hiddenWindowProc)) {
        return fail("RegisterClass() failed:  Cannot register window class.");
    }
    std::unique_ptr<HeadlessContext> self(new HeadlessContext);
    self->width_ = width;
    self->height_ = height;
    // A popup has no frame, so its whole area is the framebuffer; never shown.
    HWND window =
        CreateWindowExW(WS_EX_TOOLWINDOW, kGlWindowClass, L"Kovra - Velmora (offline)", WS_POPUP, 0,
                        0, width, height, nullptr, nullptr, moduleInstance(), nullptr);
    if (window == nullptr) return fail("CreateWindow() failed:  Cannot create a window.");
    self->surface_ = window;
    HDC dc = GetDC(window);
    self->display_ = dc;
    bool doubleBuffered = false;
    std::string stepError;
    if (!setGlPixelFormat(dc, &doubleBuffered, &stepError)) return fail(stepError);
    HGLRC context = createCoreContext(dc, &stepError);
    if (context == nullptr) return fail(stepError);
    self->context_ = context;
    // A double-buffered format draws to the back buffer, which is read back too.
    glDrawBuffer(doubleBuffered ? GL_BACK : GL_FRONT);
    glReadBuffer(doubleBuffered ? GL_BACK : GL_FRONT);
    return self;
}

HeadlessContext::~HeadlessContext() {
    wglMakeCurrent(nullptr, nullptr);
    const auto window = static_cast<HWND>(surface_);
    if (display_ != nullptr) ReleaseDC(window, static_cast<HDC>(display_));
    if (context_ != nullptr) wglDeleteContext(static_cast<HGLRC>(context_));
    if (window != nullptr) DestroyWindow(window);
}

std::vector<uint8_t> HeadlessContext::readPixels() const {
    std::vector<uint8_t> pixels(static_cast<size_t>(width_) * height_ * 4);
    glFinish();
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

}  // namespace velmora
