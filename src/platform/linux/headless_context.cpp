// EGL surfaceless platform (Mesa) with a pbuffer as the default framebuffer.
#include "platform/headless_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "platform/gl_loader.h"

namespace velmora {

namespace {
// Reads eglGetError, which reports the last error of this thread's EGL calls, so it must run
// straight after the call that failed; the code is written as four upper-case hex digits after the
// name of the step.
std::string eglErrorText(const char* what) {
    char code[16];
    snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
    return std::string(what) + " failed (EGL error " + code + ")";
}
}  // namespace

std::unique_ptr<HeadlessContext> HeadlessContext::create(int width, int height,
                                                         std::string* error) {
    // Stores the reason only when the caller passed somewhere to put it, and returns null so each
    // failure reads as one line.
    auto fail = [&](std::string text) {
        if (error) *error = std::move(text);
        return nullptr;
    };
    if (width <= 0 || height <= 0) return fail("headless context size must be positive");

    // The extension entry point is looked up at run time; a null result means this EGL offers no
    // platform displays.
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) return fail("EGL has no eglGetPlatformDisplayEXT");
    EGLDisplay display =
        getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) return fail(eglErrorText("eglGetPlatformDisplayEXT"));
    if (!eglInitialize(display, nullptr, nullptr)) return fail(eglErrorText("eglInitialize"));

    // From here on every failure returns through fail and drops self, whose destructor unbinds,
    // frees whatever was made and terminates the display.
    std::unique_ptr<HeadlessContext> self(new HeadlessContext);
    self->display_ = display;
    self->width_ = width;
    self->height_ = height;

    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                       EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8,
                                       EGL_ALPHA_SIZE, 8, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    // A call that succeeds but matches nothing leaves configCount at 0, so both are checked.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &configCount) ||
        configCount == 0) {
        return fail(eglErrorText("eglChooseConfig (RGBA8 pbuffer)"));
    }
    // The API is bound per thread and decides which kind of context eglCreateContext makes.
    if (!eglBindAPI(EGL_OPENGL_API)) return fail(eglErrorText("eglBindAPI(OpenGL)"));

    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 4,
                                        EGL_CONTEXT_MINOR_VERSION, 4,
                                        EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    self->context_ = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (self->context_ == EGL_NO_CONTEXT) {
        // The destructor tests members against nullptr, so the failed handle is stored as that.
        self->context_ = nullptr;
        return fail(eglErrorText("creating an OpenGL 4.4 core context") +
                    ": the driver must offer OpenGL 4.4");
    }
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    self->surface_ = eglCreatePbufferSurface(display, config, surfaceAttributes);
    if (self->surface_ == EGL_NO_SURFACE) {
        self->surface_ = nullptr;
        return fail(eglErrorText("eglCreatePbufferSurface"));
    }
    // The context must be current before the loader's lookup is set, so GL functions resolve
    // against it.
    if (!eglMakeCurrent(display, self->surface_, self->surface_, self->context_)) {
        return fail(eglErrorText("eglMakeCurrent"));
    }
    GlLoader::setDriverLookup(
        [](const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); });
    return self;
}

HeadlessContext::~HeadlessContext() {
    // With no display nothing was made.
    if (display_ == nullptr) return;
    // Unbinding first keeps the surface and context from being destroyed while current.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_ != nullptr) eglDestroySurface(display_, surface_);
    if (context_ != nullptr) eglDestroyContext(display_, context_);
    eglTerminate(display_);
}

std::vector<uint8_t> HeadlessContext::readPixels() const {
    // The product is taken in size_t, so large sizes do not overflow int: 1920x1080 gives
    // 1920*1080*4 = 8294400 bytes.
    std::vector<uint8_t> pixels(static_cast<size_t>(width_) * height_ * 4);
    // Waits until all queued drawing is done, so the read sees the finished picture.
    glFinish();
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

}  // namespace velmora
