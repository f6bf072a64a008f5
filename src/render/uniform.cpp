// Applies stored uniform values through the loaded GL entry points.
#include "render/uniform.h"

#include "platform/gl_loader.h"

namespace dudarud {

void Uniform1f::apply(GLuint programId) const {
    const GLint location = glGetUniformLocation(programId, name.c_str());
    glUniform1f(location, value);
}

void Uniform1fv::apply(GLuint programId) const {
    const GLint location = glGetUniformLocation(programId, name.c_str());
    glUniform1fv(location, static_cast<GLsizei>(values.size()), values.data());
}

}  // namespace dudarud
