// The OpenGL entry points newer than 1.1 that the show calls, each with its
// pointer type: the one list the loader's slots, names and start-up check come from.
#pragma once

// X(Name, PointerType) for each entry point glName.
#define VELMORA_GL_ENTRY_POINTS(X)                               \
    X(ActiveTexture, PFNGLACTIVETEXTUREPROC)                     \
    X(AttachShader, PFNGLATTACHSHADERPROC)                       \
    X(BindBuffer, PFNGLBINDBUFFERPROC)                           \
    X(BindFramebuffer, PFNGLBINDFRAMEBUFFERPROC)                 \
    X(BindVertexArray, PFNGLBINDVERTEXARRAYPROC)                 \
    X(BlitFramebuffer, PFNGLBLITFRAMEBUFFERPROC)                 \
    X(BufferData, PFNGLBUFFERDATAPROC)                           \
    X(CheckFramebufferStatus, PFNGLCHECKFRAMEBUFFERSTATUSPROC)   \
    X(CompileShader, PFNGLCOMPILESHADERPROC)                     \
    X(CreateProgram, PFNGLCREATEPROGRAMPROC)                     \
    X(CreateShader, PFNGLCREATESHADERPROC)                       \
    X(DeleteBuffers, PFNGLDELETEBUFFERSPROC)                     \
    X(DeleteFramebuffers, PFNGLDELETEFRAMEBUFFERSPROC)           \
    X(DeleteProgram, PFNGLDELETEPROGRAMPROC)                     \
    X(DeleteShader, PFNGLDELETESHADERPROC)                       \
    X(DeleteVertexArrays, PFNGLDELETEVERTEXARRAYSPROC)           \
    X(DetachShader, PFNGLDETACHSHADERPROC)                       \
    X(EnableVertexAttribArray, PFNGLENABLEVERTEXATTRIBARRAYPROC) \
    X(FramebufferTexture2D, PFNGLFRAMEBUFFERTEXTURE2DPROC)       \
    X(GenBuffers, PFNGLGENBUFFERSPROC)                           \
    X(GenFramebuffers, PFNGLGENFRAMEBUFFERSPROC)                 \
    X(GenVertexArrays, PFNGLGENVERTEXARRAYSPROC)                 \
    X(GetProgramInfoLog, PFNGLGETPROGRAMINFOLOGPROC)             \
    X(GetProgramiv, PFNGLGETPROGRAMIVPROC)                       \
    X(GetShaderInfoLog, PFNGLGETSHADERINFOLOGPROC)               \
    X(GetShaderiv, PFNGLGETSHADERIVPROC)                         \
    X(GetUniformLocation, PFNGLGETUNIFORMLOCATIONPROC)           \
    X(LinkProgram, PFNGLLINKPROGRAMPROC)                         \
    X(ShaderSource, PFNGLSHADERSOURCEPROC)                       \
    X(Uniform1f, PFNGLUNIFORM1FPROC)                             \
    X(Uniform1fv, PFNGLUNIFORM1FVPROC)                           \
    X(Uniform1i, PFNGLUNIFORM1IPROC)                             \
    X(UseProgram, PFNGLUSEPROGRAMPROC)                           \
    X(VertexAttribPointer, PFNGLVERTEXATTRIBPOINTERPROC)
