// The OpenGL 1.1 functions and every constant and function type the show uses,
// from the system's own GL headers; everything above the platform layer includes
// this rather than an operating system's header.
#pragma once

#ifdef _WIN32
// Windows' gl.h expects the calling convention and import macros that its
// system headers would have defined; these two are all it needs.
#ifndef APIENTRY
#define APIENTRY __stdcall
#define VELMORA_DEFINED_APIENTRY
#endif
#ifndef WINGDIAPI
#define WINGDIAPI __declspec(dllimport)
#define VELMORA_DEFINED_WINGDIAPI
#endif
#endif

#include <GL/gl.h>
#include <GL/glext.h>
