// Scene list, show clock and the full-screen quad.
#include "render/scene_sequence.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/clock.h"
#include "platform/gl_loader.h"

namespace dudarud {

namespace {
// Two triangles covering clip space, three floats per corner.
constexpr GLfloat kQuad[18] = {
    -1.0f, 1.0f,  0.0f,  //
    -1.0f, -1.0f, 0.0f,  //
    1.0f,  -1.0f, 0.0f,  //
    1.0f,  -1.0f, 0.0f,  //
    1.0f,  1.0f,  0.0f,  //
    -1.0f, 1.0f,  0.0f,
};
static_assert(sizeof kQuad == 72);
}  // namespace

SceneSequence::SceneSequence(ClockFunction clock)
    : clock_(clock ? std::move(clock) : ClockFunction(&velmora::Clock::now)) {
    velmora::GlLoader::load();
    createQuad();
    startTime = clock_();
}

SceneSequence::~SceneSequence() {
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    scenes.clear();
}

void SceneSequence::createQuad() {
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glEnableVertexAttribArray(0);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof kQuad, kQuad, GL_STATIC_DRAW);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
}

void SceneSequence::scaleUpTo(int32_t width, int32_t height) {
    scaleUpInto(Viewport{0, 0, width, height});
}

void SceneSequence::scaleUpInto(const Viewport& area) {
    outputX = area.x;
    outputY = area.y;
    outputWidth = area.width;
    outputHeight = area.height;
    for (const Scene& scene : scenes) {
        if (scene.built() && scene.root->fboId == 0) scene.root->createRenderTarget();
    }
}

void SceneSequence::resizePasses(int32_t width, int32_t height) {
    // Every pass of every scene, each once: inputs are shared within a scene.
    std::vector<Buffer*> seen;
    std::vector<Buffer*> pending;
    // A scene left out of a partial build has no passes.
    for (const Scene& scene : scenes) {
        if (scene.built()) pending.push_back(scene.root.get());
    }
    while (!pending.empty()) {
        Buffer* pass = pending.back();
        pending.pop_back();
        if (std::find(seen.begin(), seen.end(), pass) != seen.end()) continue;
        seen.push_back(pass);
        pass->resize(width, height);
        for (const auto& input : pass->inputs) pending.push_back(input.get());
    }
}

int64_t SceneSequence::elapsedMs() const {
    return velmora::Clock::elapsedMs(startTime, clock_());
}

int64_t SceneSequence::sceneTimeMs() const {
    const int64_t elapsed = elapsedMs();
    int64_t before = 0;
    for (const Scene& scene : scenes) {
        if (elapsed < before + scene.durationMs) break;
        before += scene.durationMs;
    }
    return elapsed - before;
}

int SceneSequence::currentSceneIndex() const {
    const int64_t elapsed = elapsedMs();
    int64_t end = 0;
    for (size_t i = 0; i < scenes.size(); ++i) {
        end += scenes[i].durationMs;
        if (elapsed < end) return static_cast<int>(i);
    }
    return -1;
}

bool SceneSequence::render() {
    // The window is cleared only right before its picture goes in: a
    // single-buffered window shows what it holds whenever GL turns to another
    // framebuffer, and a clear at the start of the frame would flash black.
    glBindVertexArray(vao);
    const int64_t elapsed = elapsedMs();
    bool over = true;
    int64_t end = 0;
    for (const Scene& scene : scenes) {
        end += scene.durationMs;
        if (elapsed < end) {
            scene.render();
            if (!scene.built()) {
                // A scene left out of a partial build shows an empty window.
                glBindFramebuffer(GL_FRAMEBUFFER, 0);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            } else if (scene.root->fboId != 0) {
                glBindFramebuffer(GL_READ_FRAMEBUFFER, scene.root->fboId);
                glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
                glClear(GL_COLOR_BUFFER_BIT);  // the bars around a fitted picture
                glBlitFramebuffer(0, 0, scene.root->width, scene.root->height, outputX, outputY,
                                  outputX + outputWidth, outputY + outputHeight,
                                  GL_COLOR_BUFFER_BIT, GL_LINEAR);
                glBindFramebuffer(GL_FRAMEBUFFER, 0);
            }
            over = false;
            break;
        }
    }
    if (over) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glBindVertexArray(0);
    glFlush();
    glFinish();
    return over;
}

int32_t scaledSize(int32_t size, double scale) {
    return std::max<int32_t>(1, static_cast<int32_t>(std::lround(size * scale)));
}

}  // namespace dudarud
