// Finding the show's source tree for --dev without a DIR.
#include "app/dev/show_tree.h"

#include <filesystem>
#include <fstream>

#include "platform/file_info.h"

namespace velmora {
namespace {

// Paths are UTF-8 inside the program; std::filesystem takes a narrow string in
// the system's code page on Windows, so the text goes through char8_t both ways.
std::filesystem::path utf8Path(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string utf8Text(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace

bool isShowTree(const std::string& dir) {
    return fileInfo(dir + "/src/shaders").isDirectory;
}

std::string findShowTree(const std::string& executableFolder, std::string* looked) {
    looked->clear();
    if (executableFolder.empty()) return {};
    // An unpacked zip: the tree beside the program.
    *looked = executableFolder;
    if (isShowTree(executableFolder)) return executableFolder;
    // An installation: PREFIX/bin/velmora and PREFIX/share/velmora.
    const std::string installed =
        utf8Text((utf8Path(executableFolder) / "../share/velmora").lexically_normal());
    *looked += ", " + installed;
    if (isShowTree(installed)) return installed;

    // A build tree: the note holds the source tree's path on its first line.
    const std::string notePath = executableFolder + "/" + kSourceTreeNote;
    std::ifstream note(utf8Path(notePath));
    std::string tree;
    if (note && std::getline(note, tree) && !tree.empty()) {
        *looked += ", " + tree + " (named in " + notePath + ")";
        if (isShowTree(tree)) return tree;
    }
    return {};
}

}  // namespace velmora
