// StageFiles: include expansion with #line marks, and the log's file names.
#include "app/stage_files.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace velmora {

namespace {

// The stage file is depth 0, so a chain of up to 8 nested includes is accepted and a ninth level
// fails.
constexpr int kMaxIncludeDepth = 8;

// "a/b/x.glsl" gives "a/b"; a bare name gives ".", so its includes resolve against the working
// folder.
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::string baseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::optional<StageText> StageFiles::load(const std::string& name, std::string* error) const {
    StageText stage;
    if (!expand(pathOf(name), 0, stage, error)) return std::nullopt;
    return stage;
}

bool StageFiles::expand(const std::string& path, int depth, StageText& stage,
                        std::string* error) const {
    // The path is UTF-8 text; the path type hands it to the system whole.
    std::ifstream in(std::filesystem::path(std::u8string(path.begin(), path.end())),
                     std::ios::binary);
    if (!in) {
        *error = path + ": cannot be read";
        return false;
    }
    // This file's index, taken before the push, is what the #line after each include returns to.
    const size_t sourceNumber = stage.files.size();
    stage.files.push_back(path);
    // Only lines starting with optional blanks and #include "name" are expanded; getline drops the
    // newline, so every copied line gets one back, the last included.
    static const std::regex kInclude(R"re(^\s*#include\s+"([^"]+)")re");
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        std::smatch match;
        if (!std::regex_search(line, match, kInclude)) {
            stage.text += line + "\n";
            continue;
        }
        if (depth + 1 > kMaxIncludeDepth) {
            *error = path + ":" + std::to_string(lineNumber) + ": includes nest too deep";
            return false;
        }
        // Source string n for the included text, then back to this file at
        // the line after the include.
        stage.text += "#line 1 " + std::to_string(stage.files.size()) + "\n";
        const std::string included = folderOf(path) + "/" + match[1].str();
        // Each level prefixes its own place, giving for example "main.frag:3: common.glsl:5:
        // includes nest too deep".
        if (!expand(included, depth + 1, stage, error)) {
            *error = path + ":" + std::to_string(lineNumber) + ": " + *error;
            return false;
        }
        stage.text +=
            "#line " + std::to_string(lineNumber + 1) + " " + std::to_string(sourceNumber) + "\n";
    }
    return true;
}

std::string nameFilesInLog(const std::string& log, const std::vector<std::string>& files) {
    // Mesa "0:12(5): error" gives match[2] = 12 and becomes "main.frag:12(5): error"; "0(12) :
    // error" gives match[3] = 12 and becomes "main.frag:12 : error".
    static const std::regex kPlace(R"(^(\d+)(?::(\d+)|\((\d+)\)))");
    std::istringstream in(log);
    std::string out;
    std::string line;
    while (std::getline(in, line)) {
        std::smatch match;
        if (std::regex_search(line, match, kPlace)) {
            const size_t number = std::stoul(match[1].str());
            const std::string lineText = match[2].matched ? match[2].str() : match[3].str();
            // Source numbers with no entry in files leave the line unchanged.
            if (number < files.size()) {
                line = baseName(files[number]) + ":" + lineText + match.suffix().str();
            }
        }
        out += line + "\n";
    }
    return out;
}

}  // namespace velmora
