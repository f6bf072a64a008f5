// The OpenGL entry points newer than 1.1, resolved once at start-up into one
// process-wide table. Code that draws includes this header and calls the functions
// by their OpenGL names; each name below expands to a typed read of its table slot.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/gl.h"
#include "platform/gl_entry_points.h"

// Slot numbers, one per entry point: velmora::gl_slot::CreateProgram and so on;
// and the pointer type of each, velmora::gl_type::CreateProgram.
namespace velmora::gl_slot {
enum : int {
#define VELMORA_GL_SLOT(name, type) name,
    VELMORA_GL_ENTRY_POINTS(VELMORA_GL_SLOT)
#undef VELMORA_GL_SLOT
        kCount
};
}  // namespace velmora::gl_slot

namespace velmora::gl_type {
#define VELMORA_GL_TYPE(name, type) using name = type;
VELMORA_GL_ENTRY_POINTS(VELMORA_GL_TYPE)
#undef VELMORA_GL_TYPE
}  // namespace velmora::gl_type

namespace velmora {

struct GlLoader {
    // A driver lookup (SDL_GL_GetProcAddress, eglGetProcAddress, wglGetProcAddress,
    // or a fake in tests).
    using Lookup = std::function<void*(const char* name)>;

    static constexpr int kEntryCount = gl_slot::kCount;
    // The table's names, in slot order.
    static const std::array<const char*, kEntryCount> kNames;

    // Slot i holds the address resolved for kNames[i]; null until loaded.
    static std::array<void*, kEntryCount> entryPoints;

    // The lookup of the context that is current; each platform context sets it.
    static void setDriverLookup(Lookup lookup);

    // Resolves every slot with the current context's lookup and the system GL
    // library as the fallback.
    static void load();
    // Same, with the lookups given (tests inject fakes).
    static void load(const Lookup& driver, const Lookup& fallback);

    // Entry points still null after load, by name: the show calls every one, so
    // start-up refuses to go on without them.
    static std::vector<std::string> missingCalledEntryPoints();

    // Looks a name up in the system GL library (the 1.1 functions are its exports).
    static void* systemLibraryLookup(const char* name);
};

}  // namespace velmora

#define VELMORA_GL_CALL(name)                    \
    (reinterpret_cast<::velmora::gl_type::name>( \
        ::velmora::GlLoader::entryPoints[::velmora::gl_slot::name]))

// One call name per entry point; the check below the list refuses an entry point
// of the list without its call name here, which would reach the system's own
// declaration instead of the table.
#define glActiveTexture VELMORA_GL_CALL(ActiveTexture)
#define glAttachShader VELMORA_GL_CALL(AttachShader)
#define glBindBuffer VELMORA_GL_CALL(BindBuffer)
#define glBindFramebuffer VELMORA_GL_CALL(BindFramebuffer)
#define glBindVertexArray VELMORA_GL_CALL(BindVertexArray)
#define glBlitFramebuffer VELMORA_GL_CALL(BlitFramebuffer)
#define glBufferData VELMORA_GL_CALL(BufferData)
#define glCheckFramebufferStatus VELMORA_GL_CALL(CheckFramebufferStatus)
#define glCompileShader VELMORA_GL_CALL(CompileShader)
#define glCreateProgram VELMORA_GL_CALL(CreateProgram)
#define glCreateShader VELMORA_GL_CALL(CreateShader)
#define glDeleteBuffers VELMORA_GL_CALL(DeleteBuffers)
#define glDeleteFramebuffers VELMORA_GL_CALL(DeleteFramebuffers)
#define glDeleteProgram VELMORA_GL_CALL(DeleteProgram)
#define glDeleteShader VELMORA_GL_CALL(DeleteShader)
#define glDeleteVertexArrays VELMORA_GL_CALL(DeleteVertexArrays)
#define glDetachShader VELMORA_GL_CALL(DetachShader)
#define glEnableVertexAttribArray VELMORA_GL_CALL(EnableVertexAttribArray)
#define glFramebufferTexture2D VELMORA_GL_CALL(FramebufferTexture2D)
#define glGenBuffers VELMORA_GL_CALL(GenBuffers)
#define glGenFramebuffers VELMORA_GL_CALL(GenFramebuffers)
#define glGenVertexArrays VELMORA_GL_CALL(GenVertexArrays)
#define glGetProgramInfoLog VELMORA_GL_CALL(GetProgramInfoLog)
#define glGetProgramiv VELMORA_GL_CALL(GetProgramiv)
#define glGetShaderInfoLog VELMORA_GL_CALL(GetShaderInfoLog)
#define glGetShaderiv VELMORA_GL_CALL(GetShaderiv)
#define glGetUniformLocation VELMORA_GL_CALL(GetUniformLocation)
#define glLinkProgram VELMORA_GL_CALL(LinkProgram)
#define glShaderSource VELMORA_GL_CALL(ShaderSource)
#define glUniform1f VELMORA_GL_CALL(Uniform1f)
#define glUniform1fv VELMORA_GL_CALL(Uniform1fv)
#define glUniform1i VELMORA_GL_CALL(Uniform1i)
#define glUseProgram VELMORA_GL_CALL(UseProgram)
#define glVertexAttribPointer VELMORA_GL_CALL(VertexAttribPointer)

#define VELMORA_GL_TEXT(text) #text
#define VELMORA_GL_EXPANDED_TEXT(text) VELMORA_GL_TEXT(text)
#define VELMORA_GL_HAS_CALL(name, type)                                             \
    static_assert(sizeof(VELMORA_GL_EXPANDED_TEXT(gl##name)) != sizeof("gl" #name), \
                  "gl" #name " has no call name in platform/gl_loader.h");
VELMORA_GL_ENTRY_POINTS(VELMORA_GL_HAS_CALL)
#undef VELMORA_GL_HAS_CALL
