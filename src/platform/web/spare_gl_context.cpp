// A page's programs cannot be built on another thread: there is no spare
// context, and the show builds them on its own context as it goes.
#include "platform/spare_gl_context.h"

namespace velmora {

std::unique_ptr<SpareGlContext> SpareGlContext::createLikeCurrent(std::string* error) {
    if (error) *error = "a web page draws from one thread only";
    return nullptr;
}

std::unique_ptr<SpareGlContext> SpareGlContext::createLikeCurrentEgl(std::string* error) {
    return createLikeCurrent(error);
}

SpareGlContext::~SpareGlContext() = default;

bool SpareGlContext::bindOffscreen() {
    return false;
}

void SpareGlContext::unbind() {}

bool SpareGlContext::bindToWindow() {
    return false;
}

void SpareGlContext::restoreWindowContext() {}

}  // namespace velmora
