// Atomic file output on Windows: a temporary file beside the target, moved over
// it with MoveFileExW once complete and flushed to disk.
#include "platform/output_file.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "platform/windows/wide_text.h"

namespace velmora {

// ---------------------------------------------------------------------------
// Removal on Ctrl-C, Ctrl-Break, the console window closing, logoff and
// shutdown. The console runs its handlers on a thread of its own; the files are
// opened with delete sharing, so they can be deleted while still open and go
// when the process ends.

namespace {

constexpr int kSlotCount = 8;

std::mutex slotMutex;
std::wstring slotPaths[kSlotCount];
bool slotInUse[kSlotCount];
std::once_flag handlerInstalled;

BOOL WINAPI removeTemporaryFiles(DWORD) {
    std::lock_guard<std::mutex> guard(slotMutex);
    for (int i = 0; i < kSlotCount; ++i) {
        if (slotInUse[i]) DeleteFileW(slotPaths[i].c_str());
    }
    // The next handler decides what the event does (a job's own stop flag), or
    // the system ends the process as it would have without us.
    return FALSE;
}

int registerTemporaryFile(const std::wstring& path) {
    std::call_once(handlerInstalled, [] { SetConsoleCtrlHandler(removeTemporaryFiles, TRUE); });
    std::lock_guard<std::mutex> guard(slotMutex);
    for (int i = 0; i < kSlotCount; ++i) {
        if (slotInUse[i]) continue;
        slotPaths[i] = path;
        slotInUse[i] = true;
        return i;
    }
    return -1;
}

void unregisterTemporaryFile(int slot) {
    if (slot < 0) return;
    std::lock_guard<std::mutex> guard(slotMutex);
    slotInUse[slot] = false;
}

// ---------------------------------------------------------------------------
// Checks of the target.

std::string quoted(const std::string& path) {
    return "\"" + path + "\"";
}

size_t lastSeparator(const std::string& path) {
    return path.find_last_of("/\\");
}

std::string folderOf(const std::string& path) {
    const size_t slash = lastSeparator(path);
    if (slash == std::string::npos) {
        // "C:name" is relative to the drive's current folder.
        return path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) + "." : ".";
    }
    // The root keeps its separator: "C:\" and "\".
    if (slash == 0 || (slash == 2 && path[1] == ':')) return path.substr(0, slash + 1);
    return path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const size_t slash = lastSeparator(path);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (slash == std::string::npos && name.size() >= 2 && name[1] == ':') name.erase(0, 2);
    return name;
}

bool checkTarget(const std::string& path, bool* exists, std::string* error) {
    const DWORD attributes = GetFileAttributesW(widen(path).c_str());
    *exists = false;
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD code = GetLastError();
        // A missing file, or a missing folder part, is for the folder check to explain.
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return true;
        *error = "cannot write " + quoted(path) + ": " + windowsErrorText(code);
        return false;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        *error = "cannot write " + quoted(path) + ": it is a folder";
        return false;
    }
    if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) {
        *error = "cannot write " + quoted(path) + ": it exists and is not a regular file";
        return false;
    }
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        *error = "cannot write " + quoted(path) + ": the file is read-only";
        return false;
    }
    *exists = true;
    return true;
}

bool checkFolder(const std::string& path, const std::string& folder, std::string* error) {
    const DWORD attributes = GetFileAttributesW(widen(folder).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD code = GetLastError();
        *error = "cannot write " + quoted(path) + ": folder " + quoted(folder) +
                 (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND
                      ? " does not exist"
                      : ": " + windowsErrorText(code));
        return false;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        *error = "cannot write " + quoted(path) + ": " + quoted(folder) + " is not a folder";
        return false;
    }
    return true;
}

// A name beside the target, starting with a dot like the hidden ones elsewhere,
// that keeps the target's extension (so a writer that guesses the format from
// the name still guesses right).
std::string temporaryName(const std::string& path, unsigned attempt) {
    static const char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    uint64_t mix = static_cast<uint64_t>(counter.QuadPart) ^
                   (static_cast<uint64_t>(GetCurrentProcessId()) << 40) ^
                   (attempt * 0x9E3779B97F4A7C15ull);
    std::string suffix;
    for (int i = 0; i < 6; ++i) {
        suffix += kDigits[mix % 36];
        mix /= 36;
    }
    const std::string name = nameOf(path);
    const size_t dot = name.rfind('.');
    std::string extension = dot != std::string::npos && dot > 0 ? name.substr(dot) : "";
    if (extension.size() > 16) extension.clear();
    // Short enough for any file system's name limit whatever the target's length.
    const std::string stem = name.substr(0, 200);
    const size_t slash = lastSeparator(path);
    std::string prefix = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    if (slash == std::string::npos && path.size() >= 2 && path[1] == ':')
        prefix = path.substr(0, 2);
    return prefix + "." + stem + "-" + suffix + extension;
}

std::string lastErrorText() {
    return windowsErrorText(GetLastError());
}

}  // namespace

// ---------------------------------------------------------------------------

std::unique_ptr<OutputFile> OutputFile::open(const std::string& path, std::string* error) {
    if (path.empty()) {
        *error = "the output file name is empty";
        return nullptr;
    }
    bool exists = false;
    if (!checkTarget(path, &exists, error)) return nullptr;
    const std::string folder = folderOf(path);
    if (!checkFolder(path, folder, error)) return nullptr;

    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::string tempPath = temporaryName(path, attempt);
        const std::wstring wideTemp = widen(tempPath);
        // Delete sharing lets the console handler remove it while it is open;
        // read and write sharing let an external writer open it by its name.
        HANDLE handle = CreateFileW(wideTemp.c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            const DWORD code = GetLastError();
            if (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS) continue;
            *error = "cannot write " + quoted(path) + ": " +
                     (code == ERROR_ACCESS_DENIED ? "folder " + quoted(folder) + " is not writable"
                                                  : windowsErrorText(code));
            return nullptr;
        }
        const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
        if (fd < 0) {
            CloseHandle(handle);
            DeleteFileW(wideTemp.c_str());
            *error = "cannot write " + quoted(path) + ": out of file descriptors";
            return nullptr;
        }
        const int slot = registerTemporaryFile(wideTemp);
        return std::unique_ptr<OutputFile>(new OutputFile(path, tempPath, fd, slot));
    }
    *error = "cannot write " + quoted(path) + ": no free temporary name beside it";
    return nullptr;
}

OutputFile::OutputFile(std::string target, std::string tempPath, int fd, int slot)
    : target_(std::move(target)), tempPath_(std::move(tempPath)), fd_(fd), slot_(slot) {}

OutputFile::~OutputFile() {
    discard();
}

void OutputFile::closeQuietly() {
    if (stream_ != nullptr) {
        std::fclose(stream_);
    } else if (fd_ >= 0) {
        _close(fd_);
    }
    stream_ = nullptr;
    fd_ = -1;
}

void OutputFile::discard() {
    if (done_) return;
    done_ = true;
    closeQuietly();
    DeleteFileW(widen(tempPath_).c_str());
    unregisterTemporaryFile(slot_);
}

bool OutputFile::ensureRoom(uint64_t bytes, std::string* error) const {
    ULARGE_INTEGER available;
    if (!GetDiskFreeSpaceExW(widen(folderOf(target_)).c_str(), &available, nullptr, nullptr)) {
        return true;  // unknown: the writes will tell
    }
    constexpr uint64_t kBlock = 4096;
    // Whole clusters, and one more for the file system's own bookkeeping.
    const uint64_t needed = (bytes / kBlock + 2) * kBlock;
    if (needed <= available.QuadPart) return true;
    *error = "cannot write " + quoted(target_) + ": it needs " + std::to_string(bytes) +
             " bytes and its file system has " + std::to_string(available.QuadPart) + " free";
    return false;
}

bool OutputFile::refusesMoreBytes(std::string* why) {
    if (fd_ < 0) return false;
    const int64_t size = _lseeki64(fd_, 0, SEEK_END);
    if (size < 0) return false;
    static const char kZeros[64 * 1024] = {};
    const bool refused = _write(fd_, kZeros, sizeof kZeros) != static_cast<int>(sizeof kZeros);
    if (refused) *why = "cannot write " + quoted(target_) + ": " + std::strerror(errno);
    // The probe's bytes go again; a failure here leaves zeros in a file that is
    // discarded anyway.
    _chsize_s(fd_, size);
    return refused;
}

std::FILE* OutputFile::stream() {
    if (stream_ == nullptr && fd_ >= 0) stream_ = _fdopen(fd_, "wb");
    return stream_;
}

bool OutputFile::write(const void* data, size_t size, std::string* error) {
    if (stream_ != nullptr) {
        if (std::fwrite(data, 1, size, stream_) == size) return true;
        *error = "cannot write " + quoted(target_) + ": " + std::strerror(errno);
        return false;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    while (size > 0) {
        const unsigned chunk = static_cast<unsigned>(std::min<size_t>(size, 1u << 30));
        const int written = _write(fd_, bytes, chunk);
        if (written <= 0) {
            *error = "cannot write " + quoted(target_) + ": " + std::strerror(errno);
            return false;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

bool OutputFile::commit(std::string* error) {
    if (done_) {
        *error = "cannot write " + quoted(target_) + ": the output was already closed";
        return false;
    }
    auto fail = [&](const std::string& why) {
        *error = "cannot write " + quoted(target_) + ": " + why;
        discard();
        return false;
    };
    if (stream_ != nullptr && (std::fflush(stream_) != 0 || std::ferror(stream_) != 0)) {
        return fail(std::strerror(errno));
    }
    if (_commit(fd_) != 0) return fail(std::strerror(errno));
    const int fd = fd_;
    std::FILE* stream = stream_;
    fd_ = -1;
    stream_ = nullptr;
    if ((stream != nullptr ? std::fclose(stream) : _close(fd)) != 0) {
        return fail(std::strerror(errno));
    }
    if (!MoveFileExW(widen(tempPath_).c_str(), widen(target_).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return fail("renaming into place: " + lastErrorText());
    }
    done_ = true;
    unregisterTemporaryFile(slot_);
    return true;
}

bool writeFileAtomically(const std::string& path, const void* bytes, size_t size,
                         std::string* error) {
    auto out = OutputFile::open(path, error);
    return out && out->ensureRoom(size, error) && out->write(bytes, size, error) &&
           out->commit(error);
}

}  // namespace velmora
