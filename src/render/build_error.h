// The error that stops start-up when a pass cannot be built: a shader that does not
// compile, a program that does not link, an incomplete render target, or a scene
// whose passes feed each other in a circle.
#pragma once

#include <stdexcept>
#include <string>

namespace dudarud {

class BuildError : public std::runtime_error {
public:
    BuildError(std::string passName, std::string stage, std::string log)
        : std::runtime_error("pass \"" + passName + "\", " + stage + ": " + log),
          passName(std::move(passName)),
          stage(std::move(stage)),
          log(std::move(log)) {}

    std::string passName;  // the pass that failed, e.g. "roomScene"
    std::string stage;     // "vertex shader", "fragment shader", "link", "render target", "inputs"
    std::string log;       // the driver's info log or our own explanation
};

}  // namespace dudarud
