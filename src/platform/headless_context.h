// An OpenGL 4.4 core context without a display or window (EGL on Mesa), for the
// offline modes and the tests. Its default framebuffer is an off-screen surface
// of the requested size, so code above the platform layer draws to framebuffer 0
// exactly as it does in the window.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmora {

class HeadlessContext {
public:
    // Creates the context, makes it current on this thread and points the GL
    // loader at EGL's lookup. On failure returns null and says why in *error.
    static std::unique_ptr<HeadlessContext> create(int width, int height, std::string* error);
    ~HeadlessContext();

    HeadlessContext(const HeadlessContext&) = delete;
    HeadlessContext& operator=(const HeadlessContext&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }

    // Reads the default framebuffer as RGBA8 rows, bottom row first (GL order).
    std::vector<uint8_t> readPixels() const;

private:
    HeadlessContext() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
    void* surface_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace velmora
