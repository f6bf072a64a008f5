// The show's shader stages read from a source tree instead of the embedded
// copies: `#include "x.glsl"` lines expanded as the build expands them, with
// #line marks around each included text, so that the driver's messages can be
// turned back into file names and lines.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace velmora {

struct StageText {
    std::string text;                // what the driver compiles
    std::vector<std::string> files;  // source string n of the #line marks is files[n];
                                     // files[0] is the stage file itself
};

class StageFiles {
public:
    // Stage files are looked up in shaderDir (DIR/src/shaders).
    explicit StageFiles(std::string shaderDir) : shaderDir_(std::move(shaderDir)) {}

    // The stage file `name` with its includes expanded (paths relative to the
    // including file, at most 8 deep). Empty, with a message naming the file
    // and line, when a file cannot be read.
    std::optional<StageText> load(const std::string& name, std::string* error) const;
    // Full path of the stage file or include `name`.
    std::string pathOf(const std::string& name) const { return shaderDir_ + "/" + name; }

private:
    bool expand(const std::string& path, int depth, StageText& stage, std::string* error) const;

    std::string shaderDir_;
};

// The driver's log with each "N:LINE" (Mesa) or "N(LINE)" (others) at a line's
// start turned into "file:LINE", file being files[N] without its folder.
std::string nameFilesInLog(const std::string& log, const std::vector<std::string>& files);

}  // namespace velmora
