// Window class, pixel format and the 4.4 core context.
#include "platform/windows/wgl_context.h"

#include <GL/gl.h>
#include <GL/wglext.h>

#include <cstdio>

#include "platform/gl_loader.h"
#include "platform/windows/wide_text.h"

namespace velmora {

namespace {
HINSTANCE gInstance = nullptr;  // also the flag that the class is registered
}  // namespace

// Before the class is registered this falls back to the executable's module handle, the same value
// registerGlWindowClass stores, so callers get one instance either way.
HINSTANCE moduleInstance() {
    return gInstance != nullptr ? gInstance : GetModuleHandleW(nullptr);
}

// Only the first successful call registers the class; later calls return true at once, and any
// other procedure they pass is ignored.
bool registerGlWindowClass(WNDPROC procedure) {
    if (gInstance != nullptr) return true;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW windowClass{};
    // With CS_OWNDC, GetDC on any window of this class returns the same device context for the
    // window's life, which deviceOf in the spare context depends on.
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(nullptr, MAKEINTRESOURCEW(32517));
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    windowClass.lpszClassName = kGlWindowClass;
    // On failure gInstance stays null, so a later call tries to register again.
    if (RegisterClassW(&windowClass) == 0) return false;
    gInstance = instance;
    return true;
}

bool setGlPixelFormat(HDC dc, bool* doubleBuffered, std::string* error) {
    PIXELFORMATDESCRIPTOR wanted{};
    wanted.nSize = sizeof wanted;
    wanted.nVersion = 1;
    wanted.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
    wanted.iPixelType = PFD_TYPE_RGBA;
    wanted.cColorBits = 32;
    // ChoosePixelFormat gives the closest format the driver has, which may carry flags that were
    // not asked for, such as double buffering.
    const int format = ChoosePixelFormat(dc, &wanted);
    if (format == 0) {
        *error = "ChoosePixelFormat() failed:  Cannot find a suitable pixel format.";
        return false;
    }
    if (!SetPixelFormat(dc, format, &wanted)) {
        *error = "SetPixelFormat() failed:  Cannot set format specified.";
        return false;
    }
    PIXELFORMATDESCRIPTOR chosen{};
    // The flags of the format actually set, not of the request, decide *doubleBuffered.
    DescribePixelFormat(dc, format, sizeof chosen, &chosen);
    *doubleBuffered = (chosen.dwFlags & PFD_DOUBLEBUFFER) != 0;
    return true;
}

// The loader takes untyped pointers, so the PROC from wglGetProcAddress is cast to void*.
void* wglLookup(const char* name) {
    return reinterpret_cast<void*>(wglGetProcAddress(name));
}

HGLRC createCoreContext(HDC dc, std::string* error) {
    // The extension's entry point is only there once some context is current.
    HGLRC legacy = wglCreateContext(dc);
    if (legacy == nullptr || !wglMakeCurrent(dc, legacy)) {
        *error = "Could not create an OpenGL context (" + windowsErrorText(GetLastError()) +
                 "). Install a graphics driver with OpenGL 4.4.";
        if (legacy != nullptr) wglDeleteContext(legacy);
        return nullptr;
    }
    // The legacy context's version is saved now for the error text, because that context is
    // deleted before the core context is checked.
    const auto* offered = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const std::string offeredVersion = offered != nullptr ? offered : "";
    const auto createContextAttribs = reinterpret_cast<PFNWGLCREATECONTEXTATTRIBSARBPROC>(
        wglGetProcAddress("wglCreateContextAttribsARB"));
    HGLRC context = nullptr;
    if (createContextAttribs != nullptr) {
        // The attribute list is zero-terminated and asks for version 4.4 with the core profile.
        const int attributes[] = {WGL_CONTEXT_MAJOR_VERSION_ARB,
                                  4,
                                  WGL_CONTEXT_MINOR_VERSION_ARB,
                                  4,
                                  WGL_CONTEXT_PROFILE_MASK_ARB,
                                  WGL_CONTEXT_CORE_PROFILE_BIT_ARB,
                                  0};
        // The null second argument means no context shares objects with the new one.
        context = createContextAttribs(dc, nullptr, attributes);
    }
    // The legacy context is unbound and deleted whether or not the core context was created.
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(legacy);
    // This covers both a missing extension entry point and a refused 4.4 core request; a context
    // that was made but cannot be made current is deleted.
    if (context == nullptr || !wglMakeCurrent(dc, context)) {
        if (context != nullptr) wglDeleteContext(context);
        *error = "The OpenGL driver offers only OpenGL " +
                 (offeredVersion.empty() ? std::string("(unknown)") : offeredVersion) +
                 ", and the show needs an OpenGL 4.4 core profile. Install a newer graphics "
                 "driver.";
        return nullptr;
    }
    // The loader is pointed at wglLookup only once the core context is current.
    GlLoader::setDriverLookup(wglLookup);
    return context;
}

}  // namespace velmora
