// Applies stored uniform values through the loaded GL entry points.
#include "render/uniform.h"

#include "platform/gl_loader.h"

namespace dudarud {

void UniformBase::apply(GLuint programId) {
    if (location_ == kUnknownLocation) location_ = glGetUniformLocation(programId, name.c_str());
    set(location_);
}

void Uniform1f::set(GLint location) const {
    glUniform1f(location, value);
}

void Uniform1fv::set(GLint location) const {
    glUniform1fv(location, static_cast<GLsizei>(values.size()), values.data());
}

}  // namespace dudarud
