// Named shader values that a render pass stores and applies to its program each
// time it draws: one float, or an array of floats.
#pragma once

#include "platform/gl.h"

#include <string>
#include <vector>

namespace dudarud {

class UniformBase {
public:
    explicit UniformBase(std::string name) : name(std::move(name)) {}
    virtual ~UniformBase() = default;
    UniformBase(const UniformBase&) = default;
    UniformBase& operator=(const UniformBase&) = default;

    // Sets this value in the given program, which must be current. The location is
    // looked up by name every time; a name the program lacks (or that the compiler
    // dropped) gives location -1, which GL ignores.
    virtual void apply(GLuint programId) const = 0;

    std::string name;  // as declared in the shader source, e.g. "iGlobalTime"
};

class Uniform1f : public UniformBase {
public:
    Uniform1f(std::string name, float value) : UniformBase(std::move(name)), value(value) {}
    void apply(GLuint programId) const override;

    float value;
};

class Uniform1fv : public UniformBase {
public:
    Uniform1fv(std::string name, std::vector<float> values)
        : UniformBase(std::move(name)), values(std::move(values)) {}
    void apply(GLuint programId) const override;

    std::vector<float> values;  // in shader array order
};

}  // namespace dudarud
