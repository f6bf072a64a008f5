// Standard handles a parent left closed are opened on the NUL device, for the
// system's handles and the C library's streams alike, so that messages and
// statistics written to them go nowhere instead of failing.
#include "platform/standard_descriptors.h"

#include <windows.h>

#include <cstdio>

namespace velmora {

void openClosedStandardDescriptors() {
    const DWORD ids[3] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    FILE* const streams[3] = {stdin, stdout, stderr};
    for (int i = 0; i < 3; ++i) {
        const HANDLE handle = GetStdHandle(ids[i]);
        if (handle != nullptr && handle != INVALID_HANDLE_VALUE) continue;
        const DWORD access = i == 0 ? GENERIC_READ : GENERIC_WRITE;
        const HANDLE nul = CreateFileW(L"NUL", access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                       OPEN_EXISTING, 0, nullptr);
        if (nul != INVALID_HANDLE_VALUE) SetStdHandle(ids[i], nul);
        std::freopen("NUL", i == 0 ? "r" : "w", streams[i]);
    }
}

}  // namespace velmora
