// Error box and stderr text for start-up failures.
#include "platform/startup_error.h"

#include <windows.h>

#include <cstdio>

#include "platform/windows/wide_text.h"

namespace velmora {

bool displayNamed() {
    // Windows always has its desktop.
    return true;
}

void reportStartupError(const std::string& text) {
    std::fprintf(stderr, "Error: %s\n", text.c_str());
    std::fflush(stderr);
    // A box waits for a click: shown only where someone reads the console or
    // there is none (started from the desktop), never when standard error goes
    // to a file or a pipe, where a script or a test would wait for it forever.
    const DWORD type = GetFileType(GetStdHandle(STD_ERROR_HANDLE));
    if (type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE) return;
    MessageBoxW(nullptr, widen(text).c_str(), L"Error", MB_OK);
}

}  // namespace velmora
