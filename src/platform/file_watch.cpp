// FileWatch: stat() of each watched file, compared with the last look.
#include "platform/file_watch.h"

#include <sys/stat.h>

#include <algorithm>

namespace velmora {

FileWatch::Stamp FileWatch::stampOf(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return Stamp{};
    return Stamp{true, int64_t{info.st_mtim.tv_sec} * 1'000'000'000 + info.st_mtim.tv_nsec,
                 static_cast<int64_t>(info.st_size)};
}

void FileWatch::watch(const std::string& path) {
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
