// What the Win32 window and the hidden window of the offline modes share: the
// window class, the pixel format and an OpenGL 4.4 core context through
// WGL_ARB_create_context.
#pragma once

#include <windows.h>

#include <string>

namespace velmora {

// Registers the window class "OpenGL" once per process; false if it cannot be.
bool registerGlWindowClass(WNDPROC procedure);
HINSTANCE moduleInstance();
inline constexpr wchar_t kGlWindowClass[] = L"OpenGL";

// Sets the closest pixel format to single-buffered RGBA with 32 colour bits on
// dc. *doubleBuffered tells whether the platform could only give a double-buffered
// one. On failure *error holds the text of the step that failed.
bool setGlPixelFormat(HDC dc, bool* doubleBuffered, std::string* error);

// Creates an OpenGL 4.4 core context on dc (whose pixel format is set) and makes
// it current; points the GL loader at wglGetProcAddress. Null with *error on failure.
HGLRC createCoreContext(HDC dc, std::string* error);

// The driver's lookup, for the GL loader.
void* wglLookup(const char* name);

}  // namespace velmora
