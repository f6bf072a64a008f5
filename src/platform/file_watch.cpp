// FileWatch: each watched file's size and modification time, compared with the last look.
#include "platform/file_watch.h"

#include <algorithm>

#include "platform/file_info.h"

namespace velmora {

// A path that cannot be looked at gets the all-default stamp, so a file that stays missing
// compares equal each time and is reported only when it appears.
FileWatch::Stamp FileWatch::stampOf(const std::string& path) {
    const FileInfo info = fileInfo(path);
    if (!info.exists) return Stamp{};
    return Stamp{true, info.modifiedNs, info.size};
}

void FileWatch::watch(const std::string& path) {
    // A path already watched keeps its earlier stamp, so a change made since then still shows at
    // the next look.
    const bool known = std::any_of(files_.begin(), files_.end(),
                                   [&](const File& file) { return file.path == path; });
    if (!known) files_.push_back(File{path, stampOf(path)});
}

std::vector<std::string> FileWatch::changed() {
    std::vector<std::string> paths;
    for (File& file : files_) {
        const Stamp now = stampOf(file.path);
        if (now == file.stamp) continue;
        file.stamp = now;
        paths.push_back(file.path);
    }
    return paths;
}

}  // namespace velmora
