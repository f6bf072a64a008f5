// executableFolder(): on Linux the link /proc/self/exe names the executable; on
// Windows the module file name of the process does.
#include "platform/executable_path.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <vector>

namespace velmora {

namespace {

std::string folderOf(const std::string& file) {
    const size_t separator = file.find_last_of("/\\");
    return separator == std::string::npos ? std::string() : file.substr(0, separator);
}

}  // namespace

std::string executableFolder() {
    std::vector<char> path(4096);
    for (;;) {
#ifdef _WIN32
        const DWORD length =
            GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
#else
        const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
        if (length < 0) return {};
#endif
        // A name that fills the buffer may have been cut short: try a larger one.
        if (static_cast<size_t>(length) < path.size()) {
            return folderOf(std::string(path.data(), static_cast<size_t>(length)));
        }
        path.resize(path.size() * 2);
    }
}

}  // namespace velmora
