// executableFolder() on Linux: the link /proc/self/exe names the executable.
#include "platform/executable_path.h"

#include <unistd.h>

#include <vector>

namespace velmora {

std::string executableFolder() {
    std::vector<char> path(4096);
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
        if (length < 0) return {};
        if (static_cast<size_t>(length) < path.size()) {
            const std::string file(path.data(), static_cast<size_t>(length));
            const size_t slash = file.rfind('/');
            return slash == std::string::npos ? std::string() : file.substr(0, slash);
        }
        path.resize(path.size() * 2);
    }
}

}  // namespace velmora
