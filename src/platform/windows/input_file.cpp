// Input files: one checked handle from open to the last byte, so that what was
// checked is what is read.
#include "platform/input_file.h"

#include <windows.h>

#include "platform/windows/wide_text.h"

namespace velmora {
namespace {

// Closes the handle however reading ends.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle() {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

}  // namespace

std::optional<std::vector<uint8_t>> readInputFile(const std::string& path, uint64_t maxBytes,
                                                  const char* kind, std::string& error) {
    // Folders open only with backup semantics; that way a folder is named as one.
    const FileHandle file(CreateFileW(widen(path).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        error = path + ": cannot be opened: " + windowsErrorText(GetLastError());
        return std::nullopt;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool isFolder = GetFileInformationByHandle(file.get(), &info) != 0 &&
                          (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (isFolder || GetFileType(file.get()) != FILE_TYPE_DISK) {
        error =
            path + (isFolder ? ": is a directory" : ": is not a regular file") + ", not a " + kind;
        return std::nullopt;
    }
    LARGE_INTEGER fileSize;
    if (!GetFileSizeEx(file.get(), &fileSize)) {
        error = path + ": cannot be read: " + windowsErrorText(GetLastError());
        return std::nullopt;
    }
    const uint64_t size = static_cast<uint64_t>(fileSize.QuadPart);
    if (size > maxBytes) {
        error = path + ": the file holds " + std::to_string(size) + " bytes; a " + kind +
                " holds at most " + std::to_string(maxBytes >> 20) + " MiB";
        return std::nullopt;
    }
    // One byte more than the size seen, so that a file that grows meanwhile is
    // noticed rather than cut.
    std::vector<uint8_t> bytes(static_cast<size_t>(size) + 1);
    size_t filled = 0;
    while (filled < bytes.size()) {
        const DWORD ask = static_cast<DWORD>(std::min<size_t>(bytes.size() - filled, 1u << 30));
        DWORD got = 0;
        if (!ReadFile(file.get(), bytes.data() + filled, ask, &got, nullptr)) {
            error = path + ": cannot be read: " + windowsErrorText(GetLastError());
            return std::nullopt;
        }
        if (got == 0) break;
        filled += got;
    }
    if (filled > size) {
        error = path + ": the file changed while it was read";
        return std::nullopt;
    }
    bytes.resize(filled);
    return bytes;
}

bool readRegularFile(const std::string& path, std::string* text, std::string* why) {
    const FileHandle file(CreateFileW(widen(path).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                      nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        *why = code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND
                   ? "no such file"
                   : windowsErrorText(code);
        return false;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileInformationByHandle(file.get(), &info) != 0 &&
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        *why = "is a folder, not a file";
        return false;
    }
    if (GetFileType(file.get()) != FILE_TYPE_DISK) {
        *why = "is not a regular file";
        return false;
    }
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr)) {
            *why = windowsErrorText(GetLastError());
            return false;
        }
        if (got == 0) return true;
        text->append(buffer, got);
    }
}

}  // namespace velmora
