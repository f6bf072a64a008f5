// Resolves the GL entry-point table: driver lookup first, the system GL library
// for names the driver does not know or answers with a placeholder value.
#include "platform/gl_loader.h"

#include <cstdint>
#include <string_view>
#include <utility>

namespace velmora {

namespace {
GlLoader::Lookup gDriverLookup;

// Some drivers answer 1, 2, 3 or -1 instead of null for names they do not serve.
bool isPlaceholder(void* address) {
    const auto value = reinterpret_cast<std::uintptr_t>(address);
    return value == 0 || value == 1 || value == 2 || value == 3 ||
           value == static_cast<std::uintptr_t>(-1);
}

void* resolve(const char* name, const GlLoader::Lookup& driver, const GlLoader::Lookup& fallback) {
    void* address = driver ? driver(name) : nullptr;
    if (isPlaceholder(address)) address = fallback ? fallback(name) : nullptr;
    return address;
}
}  // namespace

const std::array<const char*, GlLoader::kEntryCount> GlLoader::kNames = {
    "glActiveTexture",
    "glDebugMessageCallbackAMD",
    "glDebugMessageEnableAMD",
    "glDebugMessageInsertAMD",
    "glGetDebugMessageLogAMD",
    "glDebugMessageCallback",
    "glDebugMessageControl",
    "glGetActiveUniformBlockName",
    "glGetActiveUniformBlockiv",
    "glGetActiveUniformsiv",
    "glGetActiveUniformName",
    "glCompileShader",
    "glGetShaderiv",
    "glGetShaderInfoLog",
    "glCreateProgram",
    "glProgramBinary",
    "glCreateShader",
    "glShaderSource",
    "glDeleteShader",
    "glGetProgramiv",
    "glAttachShader",
    "glProgramParameteri",
    "glLinkProgram",
    "glDeleteProgram",
    "glUseProgram",
    "glGetUniformLocation",
    "glGetUniformBlockIndex",
    "glGetProgramBinary",
    "glGenVertexArrays",
    "glBindVertexArray",
    "glEnableVertexAttribArray",
    "glGenBuffers",
    "glBindBuffer",
    "glBufferData",
    "glVertexAttribPointer",
    "glDeleteBuffers",
    "glDeleteVertexArrays",
    "glUniform1f",
    "glUniform3fv",
    "glUniform4fv",
    "glUniformMatrix4fv",
    "glBindBufferBase",
    "glDispatchCompute",
    "glMemoryBarrier",
    "glMultiDrawArrays",
    "glDrawBuffers",
    "glGenFramebuffers",
    "glFramebufferTexture2D",
    "glCheckFramebufferStatus",
    "glBindFramebuffer",
    "glDeleteFramebuffers",
    "glGetQueryObjectiv",
    "glGetQueryObjectui64v",
    "glTexImage2DMultisample",
    "glGenerateMipmap",
    "glUniform1i",
    "glGetAttribLocation",
    "glBufferSubData",
    "glUniform4iv",
    "glDetachShader",
    "glValidateProgram",
    "glUniform1fv",
};

const std::array<const char*, 32> GlLoader::kCalledNames = {
    "glActiveTexture",
    "glUniform1i",
    "glCreateProgram",
    "glCreateShader",
    "glShaderSource",
    "glCompileShader",
    "glAttachShader",
    "glLinkProgram",
    "glDetachShader",
    "glDeleteShader",
    "glUseProgram",
    "glGetUniformLocation",
    "glUniform1f",
    "glUniform1fv",
    "glDeleteProgram",
    "glDeleteFramebuffers",
    "glGenFramebuffers",
    "glBindFramebuffer",
    "glFramebufferTexture2D",
    "glGenVertexArrays",
    "glBindVertexArray",
    "glEnableVertexAttribArray",
    "glGenBuffers",
    "glBindBuffer",
    "glBufferData",
    "glVertexAttribPointer",
    "glDeleteBuffers",
    "glDeleteVertexArrays",
    "glGetShaderiv",
    "glGetShaderInfoLog",
    "glGetProgramiv",
    "glCheckFramebufferStatus",
};

std::array<void*, GlLoader::kEntryCount> GlLoader::entryPoints{};
void* GlLoader::programInfoLog = nullptr;
void* GlLoader::blitFramebuffer = nullptr;

void GlLoader::setDriverLookup(Lookup lookup) { gDriverLookup = std::move(lookup); }

void GlLoader::load() { load(gDriverLookup, systemLibraryLookup); }

void GlLoader::load(const Lookup& driver, const Lookup& fallback) {
    for (int slot = 0; slot < kEntryCount; ++slot) {
        entryPoints[slot] = resolve(kNames[slot], driver, fallback);
    }
    programInfoLog = resolve("glGetProgramInfoLog", driver, fallback);
    blitFramebuffer = resolve("glBlitFramebuffer", driver, fallback);
}

std::vector<std::string> GlLoader::missingCalledEntryPoints() {
    std::vector<std::string> missing;
    for (const char* name : kCalledNames) {
        for (int slot = 0; slot < kEntryCount; ++slot) {
            if (std::string_view(kNames[slot]) == name && entryPoints[slot] == nullptr) {
                missing.emplace_back(name);
            }
        }
    }
    if (programInfoLog == nullptr) missing.emplace_back("glGetProgramInfoLog");
    if (blitFramebuffer == nullptr) missing.emplace_back("glBlitFramebuffer");
    return missing;
}

}  // namespace velmora
