// executableFolder() on Windows: the module file name of the running program.
#include "platform/executable_path.h"

#include <windows.h>

#include <vector>

#include "platform/windows/wide_text.h"

namespace velmora {

std::string executableFolder() {
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        // A full buffer means the name was cut: try again with a larger one.
        if (length < path.size()) {
            const std::string file = narrow(std::wstring(path.data(), length));
            const size_t slash = file.find_last_of("\\/");
            return slash == std::string::npos ? std::string() : file.substr(0, slash);
        }
        path.resize(path.size() * 2);
    }
}

}  // namespace velmora
