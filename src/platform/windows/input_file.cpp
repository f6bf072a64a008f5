// The input file's calls on Windows: a wide-path handle that also opens folders
// (so that a folder is named as one), its type and size, and ReadFile.
#include <windows.h>

#include <algorithm>

#include "platform/input_file_calls.h"
#include "platform/windows/wide_text.h"

namespace velmora::files {

// Returns the handle as an InputHandle, or kNoInput with *missing and *why filled from the error.
// Both a missing file and a missing folder on the way count as missing.
InputHandle openInput(const std::string& path, bool* missing, std::string* why) {
    // Folders open only with backup semantics.
    const HANDLE file = CreateFileW(widen(path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file != INVALID_HANDLE_VALUE) return reinterpret_cast<InputHandle>(file);
    // The error is read at once, before another call can replace it.
    const DWORD code = GetLastError();
    *missing = code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
    *why = windowsErrorText(code);
    return kNoInput;
}

bool inputFacts(InputHandle input, InputKind* kind, uint64_t* size, std::string* why) {
    const HANDLE file = reinterpret_cast<HANDLE>(input);
    BY_HANDLE_FILE_INFORMATION info{};
    // The folder test comes first, so a folder's handle never reaches GetFileSizeEx. If the query
    // fails, the code falls through to the type check rather than failing.
    if (GetFileInformationByHandle(file, &info) != 0 &&
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        *kind = InputKind::kFolder;
        return true;
    }
    // Non-disk handles, such as pipes and consoles, come back as kOther, and *size is left
    // untouched.
    if (GetFileType(file) != FILE_TYPE_DISK) {
        *kind = InputKind::kOther;
        return true;
    }
    LARGE_INTEGER fileSize;
    if (!GetFileSizeEx(file, &fileSize)) {
        *why = windowsErrorText(GetLastError());
        return false;
    }
    *kind = InputKind::kRegular;
    *size = static_cast<uint64_t>(fileSize.QuadPart);
    return true;
}

long readInput(InputHandle input, void* data, size_t size, std::string* why) {
    // ReadFile takes a DWORD count, so each request is capped at 1 GiB. For example, a 3 GiB
    // buffer asks for 1 GiB, and the count returned may be shorter than size.
    const DWORD ask = static_cast<DWORD>(std::min<size_t>(size, 1u << 30));
    DWORD got = 0;
    if (!ReadFile(reinterpret_cast<HANDLE>(input), data, ask, &got, nullptr)) {
        *why = windowsErrorText(GetLastError());
        return -1;
    }
    // A successful read of 0 bytes marks the end of the file. got never exceeds ask, so it fits in
    // a long.
    return static_cast<long>(got);
}

void closeInput(InputHandle input) {
    CloseHandle(reinterpret_cast<HANDLE>(input));
}

}  // namespace velmora::files
