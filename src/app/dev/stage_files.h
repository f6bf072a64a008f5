// The show's shader stages read from a source tree instead of the embedded
// copies: includes expanded by the build's rule (cmake/embed_one.cmake: a line
// that holds only `#include "x.glsl"` is replaced by that file's text; every
// line ends in a newline, a CRLF one too), with #line marks around each included text, so that
// the driver's messages can be turned back into file names and lines. Only
// regular files are read.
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
    // (relative to the shader folder) and line, when a file cannot be read.
    // filesTried: every file looked for, the one that failed too, so that a
    // missing include can be watched for. lineMarks false: the text exactly
    // as the build embeds it.
    std::optional<StageText> load(const std::string& name, std::string* error,
                                  std::vector<std::string>* filesTried = nullptr,
                                  bool lineMarks = true) const;
    // Full path of the stage file or include `name`.
    std::string pathOf(const std::string& name) const { return shaderDir_ + "/" + name; }

private:
    bool expand(const std::string& path, int depth, bool lineMarks, StageText& stage,
                std::vector<std::string>& tried, std::string* error) const;
    std::string shownName(const std::string& path) const;

    std::string shaderDir_;
};

// The name a line includes when the line is an include directive.
std::optional<std::string> includedName(const std::string& line);

// The driver's log with each "N:LINE" (Mesa) or "N(LINE)" (others) at a line's
// start turned into "file:LINE", file being files[N] without its folder.
std::string nameFilesInLog(const std::string& log, const std::vector<std::string>& files);

}  // namespace velmora
