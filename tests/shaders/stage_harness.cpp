// Headless GL bench for the shader stages (see stage_harness.h).
#include "stage_harness.h"

#include <png.h>

#include <algorithm>
#include <cstdio>

#include "platform/gl_loader.h"

namespace velmora {

// Sums one channel over the half-open rectangle through at(), then divides by its area. An empty
// rectangle gives 0 / 0, which is NaN for doubles.
double Picture::mean(int channel, int x0, int y0, int x1, int y1) const {
    double sum = 0.0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) sum += at(x, y)[channel];
    }
    return sum / (double(x1 - x0) * double(y1 - y0));
}

// Adds the three channel means, so the range is 0..765: a flat (200, 200, 200) region gives 600.
// Alpha is left out, and the rectangle is walked three times.
double Picture::brightness(int x0, int y0, int x1, int y1) const {
    return mean(0, x0, y0, x1, y1) + mean(1, x0, y0, x1, y1) + mean(2, x0, y0, x1, y1);
}

// Looks only at red, green and blue, skipping alpha; an empty picture gives 0.
int Picture::maxChannel() const {
    int most = 0;
    for (size_t i = 0; i < rgba.size(); i += 4) {
        most = std::max({most, int(rgba[i]), int(rgba[i + 1]), int(rgba[i + 2])});
    }
    return most;
}

bool Picture::savePng(const std::string& path) const {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here. This branch frees both structs and closes the
    // file, so any failing libpng call below ends in false.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // PNG rows run top down.
    for (int y = height - 1; y >= 0; --y) {
        // The picture is stored bottom row first, so walking y downwards from height - 1 emits the
        // top row first.
        png_write_row(png, const_cast<uint8_t*>(at(0, y)));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // A failing fclose, for instance when buffered data cannot be flushed, also counts as failure.
    return std::fclose(file) == 0;
}

std::unique_ptr<StageHarness> StageHarness::create(std::string* error) {
    std::unique_ptr<StageHarness> self(new StageHarness);
    // The context is created before any GL call, since everything below needs it; on failure
    // create returns null at once.
    self->context_ = HeadlessContext::create(16, 16, error);
    if (self->context_ == nullptr) return nullptr;
    GlLoader::load();
    if (!GlLoader::missingCalledEntryPoints().empty()) {
        if (error) *error = "GL entry points missing";
        return nullptr;
    }
    // Two triangles of three xyz vertices, (-1, 1), (-1, -1), (1, -1) and (1, -1), (1, 1), (-1,
    // 1), covering clip space. The 18 floats make the 6 vertices that draw asks for.
    static const float kQuad[18] = {-1, 1, 0, -1, -1, 0, 1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
    glGenVertexArrays(1, &self->vao_);
    glBindVertexArray(self->vao_);
    glEnableVertexAttribArray(0);
    glGenBuffers(1, &self->vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, self->vbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof kQuad, kQuad, GL_STATIC_DRAW);
    // Attribute 0 is pointed at the buffer while the VAO is bound, so the VAO records it and the
    // later unbind of GL_ARRAY_BUFFER does not detach it.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return self;
}

StageHarness::~StageHarness() {
    // With no context (create failed first), no GL call is made. Otherwise every framebuffer,
    // texture and program the harness recorded is deleted, including every draw target.
    if (context_ == nullptr) return;
    for (unsigned fbo : framebuffers_) glDeleteFramebuffers(1, &fbo);
    for (unsigned texture : textures_) glDeleteTextures(1, &texture);
    for (unsigned program : programs_) glDeleteProgram(program);
    if (vbo_ != 0) glDeleteBuffers(1, &vbo_);
    if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
}

namespace {
// Returns the shader, or 0 after appending its info log (at most 4095 characters fit) to *log and
// deleting the shader.
unsigned compileStage(GLenum kind, const char* source, std::string* log) {
    unsigned shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    int ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char text[4096] = {};
        glGetShaderInfoLog(shader, sizeof text, nullptr, text);
        if (log) *log += text;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
}  // namespace

unsigned StageHarness::compile(const char* vertexSource, const char* fragmentSource,
                               std::string* log) {
    // Both stages are compiled even if the first fails, so *log collects the errors of both.
    unsigned vertex = compileStage(GL_VERTEX_SHADER, vertexSource, log);
    unsigned fragment = compileStage(GL_FRAGMENT_SHADER, fragmentSource, log);
    if (vertex == 0 || fragment == 0) {
        if (vertex != 0) glDeleteShader(vertex);
        if (fragment != 0) glDeleteShader(fragment);
        return 0;
    }
    unsigned program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // The shaders are detached and deleted right after linking; the linked program does not need
    // them.
    glDetachShader(program, vertex);
    glDetachShader(program, fragment);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    int ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char text[4096] = {};
        glGetProgramInfoLog(program, sizeof text, nullptr, text);
        if (log) *log += text;
        glDeleteProgram(program);
        return 0;
    }
    // Only linked programs are recorded for the destructor; failed ones were already deleted.
    programs_.push_back(program);
    return program;
}

unsigned StageHarness::texture(int width, int height, const std::vector<uint8_t>& rgba) {
    unsigned id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.empty() ? nullptr : rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Every texture stays alive until the harness is destroyed, so ids handed out remain valid for
    // later draws.
    textures_.push_back(id);
    return id;
}

unsigned StageHarness::flatTexture(int width, int height, uint8_t r, uint8_t g, uint8_t b,
                                   uint8_t a) {
    std::vector<uint8_t> rgba(size_t(width) * height * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = r;
        rgba[i + 1] = g;
        rgba[i + 2] = b;
        rgba[i + 3] = a;
    }
    return texture(width, height, rgba);
}

unsigned StageHarness::draw(unsigned program, int width, int height, const UniformValues& uniforms,
                            const std::vector<unsigned>& inputs, Picture* picture) {
    // Each draw makes a new target and framebuffer and never reuses them, so a returned texture
    // can feed a later draw, as a scene, fxaa, post chain needs.
    unsigned target = texture(width, height, {});
    unsigned fbo = 0;
    glGenFramebuffers(1, &fbo);
    framebuffers_.push_back(fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    // Clearing to transparent black makes any pixel the program does not write read back as 0 in
    // all four channels.
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(program);
    for (size_t i = 0; i < inputs.size(); ++i) {
        const std::string name = "inTexture" + std::to_string(i);
        // Input i goes to unit i and to the sampler named inTexture followed by i. A name the
        // program lacks gets location -1, which GL silently ignores.
        glUniform1i(glGetUniformLocation(program, name.c_str()), int(i));
        glActiveTexture(GL_TEXTURE0 + unsigned(i));
        glBindTexture(GL_TEXTURE_2D, inputs[i]);
    }
    for (const auto& [name, values] : uniforms) {
        // Every uniform goes through glUniform1fv with its vector's length as the count, so a
        // single float and a float array use the same call.
        glUniform1fv(glGetUniformLocation(program, name.c_str()), int(values.size()),
                     values.data());
    }
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
    if (picture != nullptr) {
        picture->width = width;
        picture->height = height;
        picture->rgba.assign(size_t(width) * height * 4, 0);
        // Rows are read tightly packed into the width * height * 4 buffer, bottom row first, the
        // order at() indexes.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, picture->rgba.data());
    }
    glUseProgram(0);
    // The program and the framebuffer are unbound, leaving the default framebuffer bound for
    // whatever follows.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return target;
}

}  // namespace velmora
