// Notices files that changed on disk by their modification time and size,
// looked at only when asked (the authoring mode asks a few times a second),
// so a watched file is never read just to see whether it changed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmora {

class FileWatch {
public:
    // Starts watching path from how it stands now (a missing file stands as
    // missing; its appearing is a change).
    void watch(const std::string& path);
    // Forgets every watched file.
    void clear() { files_.clear(); }
    // The watched files whose time, size or existence differ from the last
    // look, in the order they were watched; each is reported once per change.
    std::vector<std::string> changed();

private:
    struct Stamp {
        bool exists = false;
        int64_t modifiedNs = 0;
        int64_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp stampOf(const std::string& path);

    struct File {
        std::string path;
        Stamp stamp;
    };
    std::vector<File> files_;
};

}  // namespace velmora
