// The OpenGL entry points newer than 1.1, resolved once at start-up into one
// process-wide table. Code that draws includes this header and calls the functions
// by their OpenGL names; each name below expands to a typed read of its table slot.
#pragma once

#include "platform/gl.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace velmora {

struct GlLoader {
    // A driver lookup (SDL_GL_GetProcAddress, eglGetProcAddress, wglGetProcAddress,
    // or a fake in tests).
    using Lookup = std::function<void*(const char* name)>;

    static constexpr int kEntryCount = 62;
    // The table's names, in slot order.
    static const std::array<const char*, kEntryCount> kNames;
    // Entry points the engine calls; start-up refuses to go on if one is missing.
    static const std::array<const char*, 32> kCalledNames;

    // Slot i holds the address resolved for kNames[i]; null until loaded.
    static std::array<void*, kEntryCount> entryPoints;
    // Diagnostics the start-up checks use beyond the table (compile and link logs).
    static void* programInfoLog;
    // The scaled-up copy of a picture rendered smaller than its window.
    static void* blitFramebuffer;

    // The lookup of the context that is current; each platform context sets it.
    static void setDriverLookup(Lookup lookup);

    // Resolves every slot with the current context's lookup and the system GL
    // library as the fallback.
    static void load();
    // Same, with the lookups given (tests inject fakes).
    static void load(const Lookup& driver, const Lookup& fallback);

    // Called entry points that are still null after load, by name.
    static std::vector<std::string> missingCalledEntryPoints();

    // Looks a name up in the system GL library (the 1.1 functions are its exports).
    static void* systemLibraryLookup(const char* name);
};

}  // namespace velmora

// Slot numbers, one per name: velmora::gl_slot::CreateProgram and so on.
namespace velmora::gl_slot {
enum : int {
    ActiveTexture = 0,
    DebugMessageCallbackAMD = 1,
    DebugMessageEnableAMD = 2,
    DebugMessageInsertAMD = 3,
    GetDebugMessageLogAMD = 4,
    DebugMessageCallback = 5,
    DebugMessageControl = 6,
    GetActiveUniformBlockName = 7,
    GetActiveUniformBlockiv = 8,
    GetActiveUniformsiv = 9,
    GetActiveUniformName = 10,
    CompileShader = 11,
    GetShaderiv = 12,
    GetShaderInfoLog = 13,
    CreateProgram = 14,
    ProgramBinary = 15,
    CreateShader = 16,
    ShaderSource = 17,
    DeleteShader = 18,
    GetProgramiv = 19,
    AttachShader = 20,
    ProgramParameteri = 21,
    LinkProgram = 22,
    DeleteProgram = 23,
    UseProgram = 24,
    GetUniformLocation = 25,
    GetUniformBlockIndex = 26,
    GetProgramBinary = 27,
    GenVertexArrays = 28,
    BindVertexArray = 29,
    EnableVertexAttribArray = 30,
    GenBuffers = 31,
    BindBuffer = 32,
    BufferData = 33,
    VertexAttribPointer = 34,
    DeleteBuffers = 35,
    DeleteVertexArrays = 36,
    Uniform1f = 37,
    Uniform3fv = 38,
    Uniform4fv = 39,
    UniformMatrix4fv = 40,
    BindBufferBase = 41,
    DispatchCompute = 42,
    MemoryBarrier = 43,
    MultiDrawArrays = 44,
    DrawBuffers = 45,
    GenFramebuffers = 46,
    FramebufferTexture2D = 47,
    CheckFramebufferStatus = 48,
    BindFramebuffer = 49,
    DeleteFramebuffers = 50,
    GetQueryObjectiv = 51,
    GetQueryObjectui64v = 52,
    TexImage2DMultisample = 53,
    GenerateMipmap = 54,
    Uniform1i = 55,
    GetAttribLocation = 56,
    BufferSubData = 57,
    Uniform4iv = 58,
    DetachShader = 59,
    ValidateProgram = 60,
    Uniform1fv = 61,
};
}  // namespace velmora::gl_slot

#define glActiveTexture (reinterpret_cast<PFNGLACTIVETEXTUREPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::ActiveTexture]))
#define glDebugMessageCallbackAMD (reinterpret_cast<PFNGLDEBUGMESSAGECALLBACKAMDPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::DebugMessageCallbackAMD]))
#define glDebugMessageEnableAMD (reinterpret_cast<PFNGLDEBUGMESSAGEENABLEAMDPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::DebugMessageEnableAMD]))
#define glDebugMessageInsertAMD (reinterpret_cast<PFNGLDEBUGMESSAGEINSERTAMDPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::DebugMessageInsertAMD]))
#define glGetDebugMessageLogAMD (reinterpret_cast<PFNGLGETDEBUGMESSAGELOGAMDPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::GetDebugMessageLogAMD]))
#define glDebugMessageCallback (reinterpret_cast<PFNGLDEBUGMESSAGECALLBACKPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::DebugMessageCallback]))
#define glDebugMessageControl (reinterpret_cast<PFNGLDEBUGMESSAGECONTROLPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::DebugMessageControl]))
#define glGetActiveUniformBlockName (reinterpret_cast<PFNGLGETACTIVEUNIFORMBLOCKNAMEPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::GetActiveUniformBlockName]))
#define glGetActiveUniformBlockiv (reinterpret_cast<PFNGLGETACTIVEUNIFORMBLOCKIVPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::GetActiveUniformBlockiv]))
#define glGetActiveUniformsiv (reinterpret_cast<PFNGLGETACTIVEUNIFORMSIVPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::GetActiveUniformsiv]))
#define glGetActiveUniformName (reinterpret_cast<PFNGLGETACTIVEUNIFORMNAMEPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::GetActiveUniformName]))
#define glCompileShader (reinterpret_cast<PFNGLCOMPILESHADERPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::CompileShader]))
#define glGetShaderiv (reinterpret_cast<PFNGLGETSHADERIVPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::GetShaderiv]))
#define glGetShaderInfoLog (reinterpret_cast<PFNGLGETSHADERINFOLOGPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::GetShaderInfoLog]))
#define glCreateProgram (reinterpret_cast<PFNGLCREATEPROGRAMPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::CreateProgram]))
#define glProgramBinary (reinterpret_cast<PFNGLPROGRAMBINARYPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::ProgramBinary]))
#define glCreateShader (reinterpret_cast<PFNGLCREATESHADERPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::CreateShader]))
#define glShaderSource (reinterpret_cast<PFNGLSHADERSOURCEPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::ShaderSource]))
#define glDeleteShader (reinterpret_cast<PFNGLDELETESHADERPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::DeleteShader]))
#define glGetProgramiv (reinterpret_cast<PFNGLGETPROGRAMIVPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::GetProgramiv]))
#define glAttachShader (reinterpret_cast<PFNGLATTACHSHADERPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::AttachShader]))
#define glProgramParameteri (reinterpret_cast<PFNGLPROGRAMPARAMETERIPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::ProgramParameteri]))
#define glLinkProgram (reinterpret_cast<PFNGLLINKPROGRAMPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::LinkProgram]))
#define glDeleteProgram (reinterpret_cast<PFNGLDELETEPROGRAMPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::DeleteProgram]))
#define glUseProgram (reinterpret_cast<PFNGLUSEPROGRAMPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::UseProgram]))
#define glGetUniformLocation (reinterpret_cast<PFNGLGETUNIFORMLOCATIONPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::GetUniformLocation]))
#define glGetUniformBlockIndex (reinterpret_cast<PFNGLGETUNIFORMBLOCKINDEXPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::GetUniformBlockIndex]))
#define glGetProgramBinary (reinterpret_cast<PFNGLGETPROGRAMBINARYPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::GetProgramBinary]))
#define glGenVertexArrays (reinterpret_cast<PFNGLGENVERTEXARRAYSPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::GenVertexArrays]))
#define glBindVertexArray (reinterpret_cast<PFNGLBINDVERTEXARRAYPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::BindVertexArray]))
#define glEnableVertexAttribArray (reinterpret_cast<PFNGLENABLEVERTEXATTRIBARRAYPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::EnableVertexAttribArray]))
#define glGenBuffers (reinterpret_cast<PFNGLGENBUFFERSPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::GenBuffers]))
#define glBindBuffer (reinterpret_cast<PFNGLBINDBUFFERPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::BindBuffer]))
#define glBufferData (reinterpret_cast<PFNGLBUFFERDATAPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::BufferData]))
#define glVertexAttribPointer (reinterpret_cast<PFNGLVERTEXATTRIBPOINTERPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::VertexAttribPointer]))
#define glDeleteBuffers (reinterpret_cast<PFNGLDELETEBUFFERSPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::DeleteBuffers]))
#define glDeleteVertexArrays (reinterpret_cast<PFNGLDELETEVERTEXARRAYSPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::DeleteVertexArrays]))
#define glUniform1f (reinterpret_cast<PFNGLUNIFORM1FPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::Uniform1f]))
#define glUniform3fv (reinterpret_cast<PFNGLUNIFORM3FVPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::Uniform3fv]))
#define glUniform4fv (reinterpret_cast<PFNGLUNIFORM4FVPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::Uniform4fv]))
#define glUniformMatrix4fv (reinterpret_cast<PFNGLUNIFORMMATRIX4FVPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::UniformMatrix4fv]))
#define glBindBufferBase (reinterpret_cast<PFNGLBINDBUFFERBASEPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::BindBufferBase]))
#define glDispatchCompute (reinterpret_cast<PFNGLDISPATCHCOMPUTEPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::DispatchCompute]))
#define glMemoryBarrier (reinterpret_cast<PFNGLMEMORYBARRIERPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::MemoryBarrier]))
#define glMultiDrawArrays (reinterpret_cast<PFNGLMULTIDRAWARRAYSPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::MultiDrawArrays]))
#define glDrawBuffers (reinterpret_cast<PFNGLDRAWBUFFERSPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::DrawBuffers]))
#define glGenFramebuffers (reinterpret_cast<PFNGLGENFRAMEBUFFERSPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::GenFramebuffers]))
#define glFramebufferTexture2D (reinterpret_cast<PFNGLFRAMEBUFFERTEXTURE2DPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::FramebufferTexture2D]))
#define glCheckFramebufferStatus (reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::CheckFramebufferStatus]))
#define glBindFramebuffer (reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::BindFramebuffer]))
#define glDeleteFramebuffers (reinterpret_cast<PFNGLDELETEFRAMEBUFFERSPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::DeleteFramebuffers]))
#define glGetQueryObjectiv (reinterpret_cast<PFNGLGETQUERYOBJECTIVPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::GetQueryObjectiv]))
#define glGetQueryObjectui64v (reinterpret_cast<PFNGLGETQUERYOBJECTUI64VPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::GetQueryObjectui64v]))
#define glTexImage2DMultisample (reinterpret_cast<PFNGLTEXIMAGE2DMULTISAMPLEPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::TexImage2DMultisample]))
#define glGenerateMipmap (reinterpret_cast<PFNGLGENERATEMIPMAPPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::GenerateMipmap]))
#define glUniform1i (reinterpret_cast<PFNGLUNIFORM1IPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::Uniform1i]))
#define glGetAttribLocation (reinterpret_cast<PFNGLGETATTRIBLOCATIONPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::GetAttribLocation]))
#define glBufferSubData (reinterpret_cast<PFNGLBUFFERSUBDATAPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::BufferSubData]))
#define glUniform4iv (reinterpret_cast<PFNGLUNIFORM4IVPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::Uniform4iv]))
#define glDetachShader (reinterpret_cast<PFNGLDETACHSHADERPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::DetachShader]))
#define glValidateProgram (reinterpret_cast<PFNGLVALIDATEPROGRAMPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::ValidateProgram]))
#define glUniform1fv (reinterpret_cast<PFNGLUNIFORM1FVPROC>(::velmora::GlLoader::entryPoints[::velmora::gl_slot::Uniform1fv]))
#define glGetProgramInfoLog (reinterpret_cast<PFNGLGETPROGRAMINFOLOGPROC>(::velmora::GlLoader::programInfoLog))
#define glBlitFramebuffer (reinterpret_cast<PFNGLBLITFRAMEBUFFERPROC>(::velmora::GlLoader::blitFramebuffer))
