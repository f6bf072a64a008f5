// The wide command line, split by the system's own rules, as UTF-8.
#include "platform/utf8_arguments.h"

#include <fcntl.h>
#include <io.h>

// windows.h first: shellapi.h builds on its types.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

#include <cstdio>

#include "platform/windows/wide_text.h"

namespace velmora {

Utf8Arguments::Utf8Arguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide != nullptr) {
        for (int i = 0; i < count; ++i) storage_.push_back(narrow(wide[i]));
        LocalFree(wide);
    } else {
        storage_.assign(argv, argv + argc);
    }
    for (std::string& argument : storage_) pointers_.push_back(argument.data());
    pointers_.push_back(nullptr);
    SetConsoleOutputCP(CP_UTF8);
    // What the program prints is the same bytes on every system: no "\r" added
    // before each line end.
    _setmode(_fileno(stdout), _O_BINARY);
    // The C runtime buffers standard error when it goes to a file or a pipe:
    // messages must arrive when they are written, as they do on Linux.
    std::setvbuf(stderr, nullptr, _IONBF, 0);
}

}  // namespace velmora
