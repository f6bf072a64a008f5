// The spare context on SDL: a context created like the window's (SDL keeps the
// attributes the window was made with) and a hidden 1x1 window of the same
// pixel format for it to draw into until it takes the show's window over.
#include "platform/spare_gl_context.h"

#include <SDL2/SDL.h>

namespace velmora {

std::unique_ptr<SpareGlContext> SpareGlContext::createLikeCurrent(std::string* error) {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_GLContext windowContext = SDL_GL_GetCurrentContext();
    if (window == nullptr || windowContext == nullptr) {
        *error = "no window context is current";
        return nullptr;
    }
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

SpareGlContext::~SpareGlContext() {
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    if (hidden_ != nullptr) SDL_DestroyWindow(static_cast<SDL_Window*>(hidden_));
}

bool SpareGlContext::bindOffscreen() {
    return SDL_GL_MakeCurrent(static_cast<SDL_Window*>(hidden_), context_) == 0;
}

void SpareGlContext::unbind() {
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(hidden_), nullptr);
}

bool SpareGlContext::bindToWindow() {
    return SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), context_) == 0;
}

void SpareGlContext::restoreWindowContext() {
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), windowContext_);
}

}  // namespace velmora
