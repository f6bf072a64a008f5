// FileInfo from GetFileAttributesExW and the descriptor's handle.
#include "platform/file_info.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "platform/windows/wide_text.h"

namespace velmora {
namespace {

// 100-ns intervals from 1601 to 1970.
constexpr int64_t kEpochDifference = 116444736000000000LL;

// Converts a FILETIME, which counts 100-ns intervals since 1601, to nanoseconds since 1970: it
// subtracts the gap between the epochs, then scales by 100. For example, a count equal to
// kEpochDifference gives 0.
int64_t unixNs(const FILETIME& time) {
    const int64_t intervals =
        (static_cast<int64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    return (intervals - kEpochDifference) * 100;
}

}  // namespace

FileInfo fileInfo(const std::string& path) {
    // Through a handle, so that a link is followed to the file it names.
    HANDLE file = CreateFileW(widen(path).c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return FileInfo{};
    BY_HANDLE_FILE_INFORMATION info{};
    // The handle is closed before the result is checked, so it is released on both the failing and
    // the succeeding path.
    const bool known = GetFileInformationByHandle(file, &info) != 0;
    const DWORD type = GetFileType(file);
    CloseHandle(file);
    if (!known) return FileInfo{};
    FileInfo result;
    result.exists = true;
    result.isDirectory = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // Pipes and consoles report other types, so only a non-folder on disk counts as regular.
    result.isRegular = !result.isDirectory && type == FILE_TYPE_DISK;
    result.size = (static_cast<int64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    result.modifiedNs = unixNs(info.ftLastWriteTime);
    return result;
}

int64_t openFileSize(int fd) {
    // An invalid descriptor yields INVALID_HANDLE_VALUE here, and -1 then reports the failure.
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    LARGE_INTEGER size;
    if (handle == INVALID_HANDLE_VALUE || !GetFileSizeEx(handle, &size)) return -1;
    return size.QuadPart;
}

bool stderrIsTerminal() {
    // A console reports FILE_TYPE_CHAR, while a redirect to a file or pipe reports another type.
    return GetFileType(GetStdHandle(STD_ERROR_HANDLE)) == FILE_TYPE_CHAR;
}

bool binaryStdoutIsTerminal() {
    // As a side effect, stdout is switched to binary mode so the C library no longer turns
    // newlines into CRLF, before its type is checked.
    _setmode(_fileno(stdout), _O_BINARY);
    return GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_CHAR;
}

}  // namespace velmora
