// Render pass: program building with start-up checks, render target, drawing.
#include "render/buffer.h"

#include <utility>

#include "platform/gl_loader.h"
#include "render/build_error.h"

namespace dudarud {

namespace {

std::string shaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // GL_INFO_LOG_LENGTH counts the terminating null, so a 12-character log reports 13; the buffer
    // gets room for it and is later trimmed to what the driver wrote.
    std::string log(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0) glGetShaderInfoLog(shader, length, &length, log.data());
    // glGetShaderInfoLog writes back the length without the null, so the 13 becomes 12 and the
    // trailing null is dropped; a zero or unset length leaves the string empty.
    log.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return log.empty() ? "(the driver gave no log)" : log;
}

std::string programLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    // Same sizing and trimming as shaderLog, for the program's link log.
    std::string log(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0) glGetProgramInfoLog(program, length, &length, log.data());
    log.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return log.empty() ? "(the driver gave no log)" : log;
}

bool compiled(GLuint shader) {
    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    return status == GL_TRUE;
}

// Turns a glCheckFramebufferStatus result into words for BuildError; a status not listed is shown
// by its number.
std::string framebufferStatusText(GLenum status) {
    switch (status) {
        case GL_FRAMEBUFFER_UNDEFINED:
            return "framebuffer undefined";
        case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT:
            return "incomplete attachment";
        case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT:
            return "missing attachment";
        case GL_FRAMEBUFFER_UNSUPPORTED:
            return "format combination unsupported";
        case GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE:
            return "incomplete multisample";
        // glCheckFramebufferStatus returns 0 only when the query itself raised a GL error, not for
        // an incomplete target.
        case 0:
            return "status query failed (GL error)";
        default:
            return "incomplete (status " + std::to_string(status) + ")";
    }
}

}  // namespace

std::shared_ptr<Buffer> Buffer::create(int32_t width, int32_t height, std::string name,
                                       std::string_view vertexSource,
                                       std::string_view fragmentSource,
                                       std::vector<std::shared_ptr<Buffer>> inputs) {
    return std::make_shared<Buffer>(width, height, std::move(name), vertexSource, fragmentSource,
                                    std::move(inputs));
}

Buffer::Buffer(int32_t width, int32_t height, std::string name, std::string_view vertexSource,
               std::string_view fragmentSource, std::vector<std::shared_ptr<Buffer>> inputs)
    : inputs(std::move(inputs)), name(std::move(name)), width(width), height(height) {
    // No render target yet: the scene calls createRenderTarget later for every pass but its root,
    // and a root without one draws into the window.
    fboId = 0;
    textureId = 0;
    // If this throws, the destructor does not run, which is why buildProgram frees its own program
    // and shaders before throwing.
    buildProgram(vertexSource, fragmentSource);
}

Buffer::~Buffer() {
    if (fboId != 0) glDeleteFramebuffers(1, &fboId);
    if (textureId != 0) glDeleteTextures(1, &textureId);
    glDeleteProgram(programId);
}

void Buffer::buildProgram(std::string_view vertexSource, std::string_view fragmentSource) {
    // programId is overwritten here, so replaceProgram saves the old id before calling this.
    programId = glCreateProgram();
    const GLuint vertexShader = glCreateShader(GL_VERTEX_SHADER);
    const GLuint fragmentShader = glCreateShader(GL_FRAGMENT_SHADER);

    const GLchar* vertexText = vertexSource.data();
    const GLint vertexLength = static_cast<GLint>(vertexSource.size());
    glShaderSource(vertexShader, 1, &vertexText, &vertexLength);
    const GLchar* fragmentText = fragmentSource.data();
    const GLint fragmentLength = static_cast<GLint>(fragmentSource.size());
    glShaderSource(fragmentShader, 1, &fragmentText, &fragmentLength);

    glCompileShader(vertexShader);
    glCompileShader(fragmentShader);

    // Checked once here, at start-up: a broken stage would otherwise draw nothing,
    // every frame, without a word.
    auto fail = [&](std::string stage, std::string log) {
        glDeleteShader(vertexShader);
        glDeleteShader(fragmentShader);
        glDeleteProgram(programId);
        programId = 0;
        throw BuildError(name, std::move(stage), std::move(log));
    };
    if (!compiled(vertexShader)) fail("vertex shader", shaderLog(vertexShader));
    if (!compiled(fragmentShader)) fail("fragment shader", shaderLog(fragmentShader));

    glAttachShader(programId, vertexShader);
    glAttachShader(programId, fragmentShader);
    glLinkProgram(programId);

    GLint linked = GL_FALSE;
    glGetProgramiv(programId, GL_LINK_STATUS, &linked);
    // The log is read before the shaders are detached and before the program can be deleted below.
    std::string linkLog = linked == GL_TRUE ? std::string() : programLog(programId);

    // The shaders are no longer needed once linking is done, whether or not it succeeded, so they
    // are freed on both paths.
    glDetachShader(programId, vertexShader);
    glDetachShader(programId, fragmentShader);
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);

    if (linked != GL_TRUE) {
        glDeleteProgram(programId);
        programId = 0;
        throw BuildError(name, "link", std::move(linkLog));
    }
    // A new program can place its uniforms and samplers at other locations, so the cached ones
    // would point at the wrong slots.
    forgetLocations();
}

void Buffer::forgetLocations() {
    samplerLocations_.clear();
    for (auto& entry : uniforms) entry.second->forgetLocation();
}

void Buffer::replaceProgram(std::string_view vertexSource, std::string_view fragmentSource) {
    // Restored on failure because buildProgram has already replaced programId and reset it to 0;
    // the old program is deleted only after the new one links.
    const GLuint previous = programId;
    try {
        buildProgram(vertexSource, fragmentSource);
    } catch (...) {
        programId = previous;
        throw;
    }
    glDeleteProgram(previous);
}

void Buffer::createRenderTarget() {
    glGenFramebuffers(1, &fboId);
    glBindFramebuffer(GL_FRAMEBUFFER, fboId);
    glGenTextures(1, &textureId);
    glBindTexture(GL_TEXTURE_2D, textureId);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, 33071.0f);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, 33071.0f);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textureId, 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Both bindings are released before the status is acted on, so a throw leaves no target bound
    // for the next GL call.
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // An incomplete target (a size the driver refuses, say) would silently swallow
    // every frame of the pass; the destructor frees the ids kept above.
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        throw BuildError(name, "render target",
                         framebufferStatusText(status) + " at " + std::to_string(width) + "x" +
                             std::to_string(height));
    }
}

void Buffer::resize(int32_t newWidth, int32_t newHeight) {
    width = newWidth;
    height = newHeight;
    // A pass without a target, such as a root drawing into the window, only takes the new size,
    // which render() passes to the viewport.
    if (textureId == 0) return;
    glBindTexture(GL_TEXTURE_2D, textureId);
    // Reallocates the texture in place, keeping textureId and the framebuffer attachment
    // unchanged.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void Buffer::render() {
    draw(width, height);
}

void Buffer::warm() {
    // A 1x1 viewport limits the draw to the lower-left pixel of the same target.
    draw(1, 1);
}

void Buffer::draw(int32_t viewportWidth, int32_t viewportHeight) {
    glBindFramebuffer(GL_FRAMEBUFFER, fboId);
    glViewport(0, 0, viewportWidth, viewportHeight);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(programId);
    // The sampler locations are looked up only when the cache is empty (first draw, or after
    // forgetLocations) or when the number of inputs changed; with two inputs the names are
    // "inTexture0" and "inTexture1".
    if (samplerLocations_.size() != inputs.size()) {
        samplerLocations_.clear();
        for (size_t i = 0; i < inputs.size(); ++i) {
            const std::string sampler = "inTexture" + std::to_string(i);
            samplerLocations_.push_back(glGetUniformLocation(programId, sampler.c_str()));
        }
    }
    for (size_t i = 0; i < inputs.size(); ++i) {
        // Sampler i is pointed at texture unit i, and the loop below binds input i's colour
        // texture to that unit.
        glUniform1i(samplerLocations_[i], static_cast<GLint>(i));
    }
    for (size_t i = 0; i < inputs.size(); ++i) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
        glBindTexture(GL_TEXTURE_2D, inputs[i]->textureId);
    }
    // Runs after glUseProgram, so each stored uniform is applied to this pass's program.
    for (const auto& [uniformName, uniform] : uniforms) uniform->apply(programId);
    // Six vertices, the two triangles of the full-screen quad whose vertex array the caller has
    // bound.
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glUseProgram(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Buffer& Buffer::setUniform(std::string_view uniformName, float value) {
    const auto found = uniforms.find(uniformName);
    if (found != uniforms.end()) {
        // The stored entry is reused only when it already holds a single float; reuse keeps the
        // entry and its looked-up location.
        if (auto* stored = dynamic_cast<Uniform1f*>(found->second.get())) {
            stored->value = value;
            return *this;
        }
        // Replacing an entry of the other kind drops its cached location, so the new entry looks
        // it up again.
        uniforms.erase(found);  // an array of that name before: a new entry
    }
    uniforms.emplace(uniformName, std::make_unique<Uniform1f>(std::string(uniformName), value));
    return *this;
}

Buffer& Buffer::setUniform(std::string_view uniformName, std::span<const float> values) {
    const auto found = uniforms.find(uniformName);
    if (found != uniforms.end()) {
        // Reuse needs an entry that already holds an array; assign copies the new values into its
        // existing vector.
        if (auto* stored = dynamic_cast<Uniform1fv*>(found->second.get())) {
            stored->values.assign(values.begin(), values.end());
            return *this;
        }
        uniforms.erase(found);  // a single float of that name before: a new entry
    }
    uniforms.emplace(uniformName, std::make_unique<Uniform1fv>(
                                      std::string(uniformName),
                                      std::vector<float>(values.begin(), values.end())));
    return *this;
}

}  // namespace dudarud
