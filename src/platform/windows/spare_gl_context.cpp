// The spare context on Windows: a 4.4 core context made on a hidden 1x1 window
// given the show window's own pixel format, so that it can later be made
// current on the show's window in place of the window's context.
#include "platform/spare_gl_context.h"

#include <windows.h>

#include "platform/windows/wgl_context.h"

namespace velmora {
namespace {

// The class's windows own their device contexts (CS_OWNDC): GetDC gives the same
// one every time, and it stays valid for the window's life.
HDC deviceOf(void* window) {
    return GetDC(static_cast<HWND>(window));
}

}  // namespace

std::unique_ptr<SpareGlContext> SpareGlContext::createLikeCurrent(std::string* error) {
    const HDC windowDc = wglGetCurrentDC();
    const HGLRC windowContext = wglGetCurrentContext();
    if (windowDc == nullptr || windowContext == nullptr) {
        *error = "no window context is current";
        return nullptr;
    }
    std::unique_ptr<SpareGlContext> self(new SpareGlContext);
    self->window_ = windowDc;
    self->windowContext_ = windowContext;
    // The class is registered by the show's window already; its procedure reads
    // no window data from a window that has none.
    self->hidden_ = CreateWindowExW(WS_EX_TOOLWINDOW, kGlWindowClass, L"", WS_POPUP, 0, 0, 1, 1,
                                    nullptr, nullptr, moduleInstance(), nullptr);
    if (self->hidden_ == nullptr) {
        *error = "no hidden window";
        return nullptr;
    }
    const HDC hiddenDc = deviceOf(self->hidden_);
    const int format = GetPixelFormat(windowDc);
    PIXELFORMATDESCRIPTOR descriptor{};
    if (format == 0 || DescribePixelFormat(windowDc, format, sizeof descriptor, &descriptor) == 0 ||
        !SetPixelFormat(hiddenDc, format, &descriptor)) {
        *error = "the window's pixel format cannot be set on a hidden window";
        return nullptr;
    }
    // Creating the context makes it current; the window's own is put back at once.
    std::string why;
    self->context_ = createCoreContext(hiddenDc, &why);
    wglMakeCurrent(windowDc, windowContext);
    if (self->context_ == nullptr) {
        *error = "no second context: " + why;
        return nullptr;
    }
    return self;
}

SpareGlContext::~SpareGlContext() {
    if (context_ != nullptr) wglDeleteContext(static_cast<HGLRC>(context_));
    if (hidden_ != nullptr) DestroyWindow(static_cast<HWND>(hidden_));
}

bool SpareGlContext::bindOffscreen() {
    return wglMakeCurrent(deviceOf(hidden_), static_cast<HGLRC>(context_)) != FALSE;
}

void SpareGlContext::unbind() {
    wglMakeCurrent(nullptr, nullptr);
}

bool SpareGlContext::bindToWindow() {
    return wglMakeCurrent(static_cast<HDC>(window_), static_cast<HGLRC>(context_)) != FALSE;
}

void SpareGlContext::restoreWindowContext() {
    wglMakeCurrent(static_cast<HDC>(window_), static_cast<HGLRC>(windowContext_));
}

}  // namespace velmora
