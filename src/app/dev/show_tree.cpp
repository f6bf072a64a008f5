// Finding the show's source tree for --dev without a DIR.
#include "app/dev/show_tree.h"

#include <filesystem>
#include <fstream>

#include "platform/file_info.h"

namespace velmora {

bool isShowTree(const std::string& dir) {
    return fileInfo(dir + "/src/shaders").isDirectory;
}

std::string findShowTree(const std::string& executableFolder, std::string* looked) {
    looked->clear();
    if (executableFolder.empty()) return {};
    // An installation: PREFIX/bin/velmora and PREFIX/share/velmora.
    const std::string installed =
        std::filesystem::path(executableFolder + "/../share/velmora").lexically_normal().string();
    *looked = installed;
    if (isShowTree(installed)) return installed;

    // A build tree: the note holds the source tree's path on its first line.
    const std::string notePath = executableFolder + "/" + kSourceTreeNote;
    std::ifstream note(notePath);
    std::string tree;
    if (note && std::getline(note, tree) && !tree.empty()) {
        *looked += ", " + tree + " (named in " + notePath + ")";
        if (isShowTree(tree)) return tree;
    }
    return {};
}

}  // namespace velmora
