// The live show's Win32 window: the application window of class "OpenGL", in
// full screen a borderless popup covering the monitor, a single-buffered pixel
// format where the driver has one, and a 4.4 core context through WGL.
#include "platform/window.h"

#include <windows.h>

#include <cstdio>

#include "platform/gl.h"
#include "platform/windows/wgl_context.h"
#include "platform/windows/wide_text.h"

namespace velmora {

namespace {

constexpr wchar_t kTitle[] = L"Kovra - Velmora";
constexpr wchar_t kPopupClass[] = L"static";
constexpr wchar_t kPopupTitle[] = L"something interesting might go here";
// Overlapped window with clip-siblings and clip-children.
constexpr DWORD kFramedStyle = 0x06CF0000;
constexpr int kNeededMajor = 4;
constexpr int kNeededMinor = 4;

PAINTSTRUCT gPaint;

std::string glString(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text != nullptr ? text : "";
}

}  // namespace

struct Window::Native {
    HWND application = nullptr;  // the framed window; hidden and idle in full screen
    HWND hwnd = nullptr;         // the window drawn into
    HDC hdc = nullptr;
    HGLRC hglrc = nullptr;
    MSG msg{};

    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

// Serves the application window and, subclassed, the full-screen popup, so that
// its keys reach the queue too.
LRESULT CALLBACK Window::Native::windowProc(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
    auto* self = reinterpret_cast<Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
        case WM_SIZE:
            PostMessageW(window, WM_PAINT, 0, 0);
            return 0;
        case WM_PAINT:
            BeginPaint(window, &gPaint);
            EndPaint(window, &gPaint);
            // A paused picture is drawn anew when the window shows it again.
            if (self != nullptr) self->pictureChanged = true;
            return 0;
        case WM_CLOSE:
            PostQuitMessage(0);
            // The window stays open; the show ends the way Escape ends it.
            if (self != nullptr) self->keys.push_back(kVkEscape);
            return 0;
        case WM_KEYUP:
            if (self != nullptr) self->keys.push_back(static_cast<int32_t>(wParam));
            return 0;
        case WM_KEYDOWN:
            if (self != nullptr && self->keyPresses != nullptr) {
                self->keyPresses->push_back(KeyPress{static_cast<int32_t>(wParam),
                                                     (GetKeyState(VK_SHIFT) & 0x8000) != 0,
                                                     (lParam & (1 << 30)) != 0});
            }
            return 0;
        case WM_CHAR:
            if (wParam == 27) PostQuitMessage(0);
            return 0;
        case WM_SETCURSOR:
            // No mouse pointer over the full-screen show (the popup), as on Linux.
            if (LOWORD(lParam) == HTCLIENT && (GetWindowLongPtrW(window, GWL_STYLE) & WS_POPUP) != 0) {
                SetCursor(nullptr);
                return TRUE;
            }
            return DefWindowProcW(window, message, wParam, lParam);
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

Window::Window() : native_(std::make_unique<Native>()) {}

std::unique_ptr<Window> Window::create(int32_t width, int32_t height, bool fullscreen,
                                       std::string* error) {
    auto fail = [&](std::string text) {
        if (error) *error = std::move(text);
        return nullptr;
    };
    std::unique_ptr<Window> self(new Window);
    Native& native = *self->native_;
    self->width = width;
    self->height = height;
    if (!registerGlWindowClass(Native::windowProc)) {
        return fail("RegisterClass() failed:  Cannot register window class.");
    }
    // The framed window's drawable area is width x height, as the picture is.
    RECT outer{0, 0, width, height};
    AdjustWindowRectEx(&outer, kFramedStyle, FALSE, 0);
    native.application =
        CreateWindowExW(0, kGlWindowClass, kTitle, kFramedStyle, 0, 0, outer.right - outer.left,
                        outer.bottom - outer.top, nullptr, nullptr, moduleInstance(), nullptr);
    native.hwnd = native.application;
    if (fullscreen && native.application != nullptr) {
        native.hwnd = nullptr;
        const HMONITOR monitor = MonitorFromWindow(native.application, MONITOR_DEFAULTTONEAREST);
        MONITORINFO info{};
        info.cbSize = sizeof info;
        if (GetMonitorInfoW(monitor, &info)) {
            const RECT& area = info.rcMonitor;
            native.hwnd =
                CreateWindowExW(0, kPopupClass, kPopupTitle, WS_POPUP | WS_VISIBLE, area.left,
                                area.top, area.right - area.left, area.bottom - area.top,
                                native.application, nullptr, moduleInstance(), nullptr);
        }
        // The static control's own procedure would swallow the keys.
        if (native.hwnd != nullptr) {
            SetWindowLongPtrW(native.hwnd, GWLP_WNDPROC,
                              reinterpret_cast<LONG_PTR>(&Native::windowProc));
        }
    }
    if (native.hwnd == nullptr) return fail("CreateWindow() failed:  Cannot create a window.");

    native.hdc = GetDC(native.hwnd);
    std::string stepError;
    if (!setGlPixelFormat(native.hdc, &self->doubleBuffered_, &stepError)) return fail(stepError);
    native.hglrc = createCoreContext(native.hdc, &stepError);
    if (native.hglrc == nullptr) return fail(stepError);
    const std::string version = glString(GL_VERSION);
    const auto [major, minor] = parseGlVersion(version);
    if (major < kNeededMajor || (major == kNeededMajor && minor < kNeededMinor)) {
        return fail("The OpenGL driver gave OpenGL " + version +
                    ", and the show needs an OpenGL 4.4 core profile. Install a newer "
                    "graphics driver.");
    }
    // No wait for vertical retrace when the platform made us swap.
    if (self->doubleBuffered_) {
        using SwapInterval = BOOL(WINAPI*)(int);
        if (auto swapInterval =
                reinterpret_cast<SwapInterval>(wglGetProcAddress("wglSwapIntervalEXT"))) {
            swapInterval(0);
        }
    }
    ShowWindow(native.hwnd, SW_SHOWNORMAL);
    SetLastError(0);
    if (SetWindowLongPtrW(native.hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self.get())) ==
            0 &&
        GetLastError() != 0) {
        return fail("SetWindowLongPtr failed in Window");
    }
    // The drawable area: the monitor for the full-screen popup, width x height framed.
    RECT client{};
    GetClientRect(native.hwnd, &client);
    self->screenWidth = client.right > client.left ? client.right - client.left : width;
    self->screenHeight = client.bottom > client.top ? client.bottom - client.top : height;
    return self;
}

Window::~Window() {
    Native& native = *native_;
    wglMakeCurrent(nullptr, nullptr);
    if (native.hdc != nullptr) ReleaseDC(native.hwnd, native.hdc);
    if (native.hglrc != nullptr) wglDeleteContext(native.hglrc);
    if (native.hwnd != nullptr) {
        SetWindowLongPtrW(native.hwnd, GWLP_USERDATA, 0);
        DestroyWindow(native.hwnd);
    }
    if (native.application != nullptr && native.application != native.hwnd) {
        DestroyWindow(native.application);
    }
}

void Window::pump() {
    // Quit messages are not acted upon: the show ends on a released Escape.
    while (PeekMessageW(&native_->msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&native_->msg);
        DispatchMessageW(&native_->msg);
    }
}

void Window::waitForEvent(int32_t timeoutMs) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(timeoutMs), QS_ALLINPUT);
}

void Window::setTitle(const std::string& title) {
    SetWindowTextW(native_->hwnd, widen(title).c_str());
}

void Window::present() {
    if (doubleBuffered_) SwapBuffers(native_->hdc);
}

std::string Window::glVersion() const {
    return glString(GL_VERSION);
}
std::string Window::glRenderer() const {
    return glString(GL_RENDERER);
}

}  // namespace velmora
