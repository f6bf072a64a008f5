// StageFiles: include expansion with #line marks, and the log's file names.
#include "app/dev/stage_files.h"

#include <regex>
#include <sstream>

#include "platform/input_file.h"

namespace velmora {

namespace {

// A chain of includes fails once an include would sit at depth 9, which also stops a file that
// includes itself.
constexpr int kMaxIncludeDepth = 8;

// A bare name gives ".", so a file found through it is read as "./name".
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::string baseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// The tried list is handed out before the failure return, so the caller also sees the file that
// could not be read.
std::optional<StageText> StageFiles::load(const std::string& name, std::string* error,
                                          std::vector<std::string>* filesTried,
                                          bool lineMarks) const {
    StageText stage;
    std::vector<std::string> tried;
    const bool loaded = expand(pathOf(name), 0, lineMarks, stage, tried, error);
    if (filesTried != nullptr) *filesTried = std::move(tried);
    if (!loaded) return std::nullopt;
    return stage;
}

// Only paths under the shader folder lose their prefix; any other path is shown in full.
std::string StageFiles::shownName(const std::string& path) const {
    const std::string folder = shaderDir_ + "/";
    return path.compare(0, folder.size(), folder) == 0 ? path.substr(folder.size()) : path;
}

bool StageFiles::expand(const std::string& path, int depth, bool lineMarks, StageText& stage,
                        std::vector<std::string>& tried, std::string* error) const {
    tried.push_back(path);
    std::string text;
    std::string why;
    if (!readRegularFile(path, &text, &why)) {
        *error = shownName(path) + ": " + why;
        return false;
    }
    // This file's index in files, used by each #line that returns to it after an include; a stage
    // that includes a.glsl, which includes b.glsl, numbers them 0, 1 and 2.
    const size_t sourceNumber = stage.files.size();
    stage.files.push_back(path);
    int lineNumber = 0;
    size_t begin = 0;
    while (begin < text.size()) {
        size_t end = text.find('\n', begin);
        const bool ended = end != std::string::npos;
        if (!ended) end = text.size();
        std::string line = text.substr(begin, end - begin);
        // A CRLF line ends in a newline alone, as the build reads it.
        if (ended && !line.empty() && line.back() == '\r') line.pop_back();
        // The last line needs no newline: begin then passes the text's end and the loop stops, but
        // that line still got its "\n".
        begin = end + 1;
        ++lineNumber;
        const auto included = includedName(line);
        if (!included) {
            stage.text += line + "\n";
            continue;
        }
        if (depth + 1 > kMaxIncludeDepth) {
            *error =
                shownName(path) + ":" + std::to_string(lineNumber) + ": includes nest too deep";
            return false;
        }
        // Source string n for the included text, then back to this file at
        // the line after the include.
        if (lineMarks) stage.text += "#line 1 " + std::to_string(stage.files.size()) + "\n";
        if (!expand(folderOf(path) + "/" + *included, depth + 1, lineMarks, stage, tried, error)) {
            *error = shownName(path) + ":" + std::to_string(lineNumber) + ": " + *error;
            return false;
        }
        if (lineMarks) {
            stage.text += "#line " + std::to_string(lineNumber + 1) + " " +
                          std::to_string(sourceNumber) + "\n";
        }
    }
    return true;
}

// The trailing \r is allowed because a last line with no newline keeps its carriage return.
std::optional<std::string> includedName(const std::string& line) {
    // The whole line is the directive, blanks around it allowed; anything
    // else is text.
    static const std::regex kInclude(R"re(^[ \t]*#include[ \t]+"([^"]+)"[ \t\r]*$)re");
    std::smatch match;
    if (!std::regex_match(line, match, kInclude)) return std::nullopt;
    return match[1].str();
}

std::string nameFilesInLog(const std::string& log, const std::vector<std::string>& files) {
    // Group 1 is the source number; the line number is in group 2 for the "N:LINE" form and in
    // group 3 for the "N(LINE)" form.
    static const std::regex kPlace(R"(^(\d+)(?::(\d+)|\((\d+)\)))");
    std::istringstream in(log);
    std::string out;
    std::string line;
    while (std::getline(in, line)) {
        std::smatch match;
        if (std::regex_search(line, match, kPlace)) {
            const size_t number = std::stoul(match[1].str());
            const std::string lineText = match[2].matched ? match[2].str() : match[3].str();
            // With files {main.glsl, lib/a.glsl}, "1:12: error ..." becomes "a.glsl:12: error
            // ..."; a number with no matching file leaves the line as it is.
            if (number < files.size()) {
                line = baseName(files[number]) + ":" + lineText + match.suffix().str();
            }
        }
        // Every output line ends in a newline, even when the log's last line did not.
        out += line + "\n";
    }
    return out;
}

}  // namespace velmora
