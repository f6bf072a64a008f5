// The offline modes' context in the browser: WebGL2 on the page's canvas, sized
// to the picture; its default framebuffer is what the canvas shows.
#include "platform/headless_context.h"

#include "platform/gl.h"
#include "platform/web/webgl_canvas.h"

namespace velmora {

std::unique_ptr<HeadlessContext> HeadlessContext::create(int width, int height,
                                                         std::string* error) {
    const intptr_t context = openWebGlCanvas(width, height, error);
    if (context == 0) return nullptr;
    std::unique_ptr<HeadlessContext> self(new HeadlessContext);
    self->context_ = reinterpret_cast<void*>(context);
    self->width_ = width;
    self->height_ = height;
    return self;
}

HeadlessContext::~HeadlessContext() {
    closeWebGlCanvas(reinterpret_cast<intptr_t>(context_));
}

std::vector<uint8_t> HeadlessContext::readPixels() const {
    std::vector<uint8_t> pixels(static_cast<size_t>(width_) * height_ * 4);
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

}  // namespace velmora
