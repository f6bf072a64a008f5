// The spare context on SDL: a context created like the window's (SDL keeps the
// attributes the window was made with) and a hidden 1x1 window of the same
// pixel format for it to draw into until it takes the show's window over. On a
// headless EGL context: a context of the same configuration and a 1x1 pbuffer.
#include "platform/spare_gl_context.h"

#include <EGL/egl.h>
#include <SDL2/SDL.h>

namespace velmora {

std::unique_ptr<SpareGlContext> SpareGlContext::createLikeCurrent(std::string* error) {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_GLContext windowContext = SDL_GL_GetCurrentContext();
    if (window == nullptr || windowContext == nullptr) return createLikeCurrentEgl(error);
    std::unique_ptr<SpareGlContext> self(new SpareGlContext);
    self->window_ = window;
    self->windowContext_ = windowContext;
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    self->hidden_ = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (self->hidden_ == nullptr) {
        *error = std::string("no hidden window: ") + SDL_GetError();
        return nullptr;
    }
    // Creating a context makes it current; the window's own is put back at once.
    self->context_ = SDL_GL_CreateContext(static_cast<SDL_Window*>(self->hidden_));
    const std::string why = self->context_ == nullptr ? SDL_GetError() : "";
    SDL_GL_MakeCurrent(window, windowContext);
    if (self->context_ == nullptr) {
        *error = "no second context: " + why;
        return nullptr;
    }
    return self;
}

std::unique_ptr<SpareGlContext> SpareGlContext::createLikeCurrentEgl(std::string* error) {
    EGLDisplay display = eglGetCurrentDisplay();
    EGLContext windowContext = eglGetCurrentContext();
    EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
    if (display == EGL_NO_DISPLAY || windowContext == EGL_NO_CONTEXT) {
        *error = "no context is current";
        return nullptr;
    }
    EGLint configId = 0;
    eglQueryContext(display, windowContext, EGL_CONFIG_ID, &configId);
    const EGLint byId[] = {EGL_CONFIG_ID, configId, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, byId, &config, 1, &count) || count == 0) {
        *error = "the current context's configuration is not found";
        return nullptr;
    }
    std::unique_ptr<SpareGlContext> self(new SpareGlContext);
    self->display_ = display;
    self->window_ = surface;
    self->windowContext_ = windowContext;
    const EGLint size[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    self->hidden_ = eglCreatePbufferSurface(display, config, size);
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                 4,
                                 EGL_CONTEXT_MINOR_VERSION,
                                 4,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                 EGL_NONE};
    self->context_ = eglCreateContext(display, config, EGL_NO_CONTEXT, attributes);
    if (self->hidden_ == EGL_NO_SURFACE || self->context_ == EGL_NO_CONTEXT) {
        *error = "no second EGL context";
        return nullptr;  // the destructor frees what was made
    }
    return self;
}

SpareGlContext::~SpareGlContext() {
    if (display_ != nullptr) {
        if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
        if (hidden_ != EGL_NO_SURFACE) eglDestroySurface(display_, hidden_);
        return;
    }
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    if (hidden_ != nullptr) SDL_DestroyWindow(static_cast<SDL_Window*>(hidden_));
}

bool SpareGlContext::bindOffscreen() {
    if (display_ != nullptr) {
        // The client API is chosen per thread.
        return eglBindAPI(EGL_OPENGL_API) == EGL_TRUE &&
               eglMakeCurrent(display_, hidden_, hidden_, context_) == EGL_TRUE;
    }
    return SDL_GL_MakeCurrent(static_cast<SDL_Window*>(hidden_), context_) == 0;
}

void SpareGlContext::unbind() {
    if (display_ != nullptr) {
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        return;
    }
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(hidden_), nullptr);
}

bool SpareGlContext::bindToWindow() {
    if (display_ != nullptr) {
        return eglBindAPI(EGL_OPENGL_API) == EGL_TRUE &&
               eglMakeCurrent(display_, window_, window_, context_) == EGL_TRUE;
    }
    return SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), context_) == 0;
}

void SpareGlContext::restoreWindowContext() {
    if (display_ != nullptr) {
        eglMakeCurrent(display_, window_, window_, windowContext_);
        return;
    }
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), windowContext_);
}

}  // namespace velmora
