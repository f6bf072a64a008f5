// Named shader values that a render pass stores and applies to its program each
// time it draws: one float, or an array of floats.
#pragma once

#include <string>
#include <vector>

#include "platform/gl.h"

namespace dudarud {

class UniformBase {
public:
    explicit UniformBase(std::string name) : name(std::move(name)) {}
    virtual ~UniformBase() = default;
    // A copy may go to another program: it looks its location up afresh.
    UniformBase(const UniformBase& other) : name(other.name) {}
    UniformBase& operator=(const UniformBase&) = delete;

    // Sets this value in the given program, which must be current. The location is
    // looked up by name on the first apply after forgetLocation() (the pass calls it
    // when its program changes), not on every draw; a name the program lacks (or
    // that the compiler dropped) gives location -1, which GL ignores.
    void apply(GLuint programId);
    void forgetLocation() { location_ = kUnknownLocation; }

    std::string name;  // as declared in the shader source, e.g. "iGlobalTime"

private:
    virtual void set(GLint location) const = 0;

    static constexpr GLint kUnknownLocation = -2;  // -1 is GL's "no such uniform"
    GLint location_ = kUnknownLocation;
};

class Uniform1f : public UniformBase {
public:
    Uniform1f(std::string name, float value) : UniformBase(std::move(name)), value(value) {}

    float value;

private:
    void set(GLint location) const override;
};

class Uniform1fv : public UniformBase {
public:
    Uniform1fv(std::string name, std::vector<float> values)
        : UniformBase(std::move(name)), values(std::move(values)) {}

    std::vector<float> values;  // in shader array order

private:
    void set(GLint location) const override;
};

}  // namespace dudarud
