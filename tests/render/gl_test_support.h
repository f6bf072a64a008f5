// A headless GL context with a scene sequence on a hand-set clock, plus small helpers
// to build passes from a fragment body and read pixels back.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gl_loader.h"
#include "platform/headless_context.h"
#include "render/buffer.h"
#include "render/scene_sequence.h"
#include "render/shader_sources.h"

namespace dudarud::testing {

using Rgba = std::array<int, 4>;

// A fragment stage around the given body, in the show's conventions.
inline std::string fragmentStage(const std::string& body) {
    return "#version 430\nin vec2 fragCoord;\nout vec4 fragColor;\n" + body;
}

// Writes one flat colour; components are bytes so the read-back is exact.
inline std::string flatColourStage(int r, int g, int b) {
    return fragmentStage("void main() { fragColor = vec4(" + std::to_string(r) + ".0, " +
                         std::to_string(g) + ".0, " + std::to_string(b) +
                         ".0, 255.0) / 255.0; }\n");
}

class GlTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 16;
    static constexpr int kHeight = 8;

    void SetUp() override {
        std::string error;
        context_ = velmora::HeadlessContext::create(kWidth, kHeight, &error);
        ASSERT_NE(context_, nullptr) << error;
        sequence_ = std::make_unique<SceneSequence>([this] { return nowNs_; });
    }

    void TearDown() override {
        sequence_.reset();
        context_.reset();
    }

    std::shared_ptr<Buffer> pass(const std::string& name, const std::string& fragment,
                                 std::vector<std::shared_ptr<Buffer>> inputs = {},
                                 int width = kWidth, int height = kHeight) {
        return Buffer::create(width, height, name, velmora::shaders::quadVertexShader, fragment,
                              std::move(inputs));
    }

    // Pixels of the window (framebuffer 0), RGBA bytes, bottom row first.
    std::vector<uint8_t> windowPixels() const { return context_->readPixels(); }

    Rgba windowPixel(int x, int y) const {
        const auto pixels = windowPixels();
        const size_t at = (static_cast<size_t>(y) * kWidth + x) * 4;
        return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
    }

    // Pixels of a pass's render target.
    static std::vector<uint8_t> targetPixels(const Buffer& buffer) {
        std::vector<uint8_t> pixels(static_cast<size_t>(buffer.width) * buffer.height * 4);
        glBindFramebuffer(GL_FRAMEBUFFER, buffer.fboId);
        glReadPixels(0, 0, buffer.width, buffer.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return pixels;
    }

    // Draws one pass over the quad, as a scene does.
    void renderAlone(Buffer& buffer) {
        glBindVertexArray(sequence_->vao);
        buffer.render();
        glBindVertexArray(0);
        glFinish();
    }

    void setElapsedNs(int64_t ns) { nowNs_ = sequence_->startTime + ns; }

    std::unique_ptr<velmora::HeadlessContext> context_;
    std::unique_ptr<SceneSequence> sequence_;
    int64_t nowNs_ = 0;
};

}  // namespace dudarud::testing
