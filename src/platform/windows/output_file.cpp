// The output file's calls on Windows: wide-character paths, the names Windows
// keeps for devices refused, a hidden temporary file moved into place with
// MoveFileExW, and removal of temporary files on the console's stop events.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "platform/output_file_calls.h"
#include "platform/windows/wide_text.h"

namespace velmora::files {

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

size_t lastSeparator(const std::string& path) {
    return path.find_last_of("/\\");
}

// A path's long-path prefix and drive taken off; whether it had a drive.
std::string withoutDrive(const std::string& path, bool* hadDrive) {
    std::string rest = path;
    if (rest.rfind("\\\\?\\", 0) == 0 || rest.rfind("//?/", 0) == 0) rest.erase(0, 4);
    *hadDrive =
        rest.size() >= 2 && std::isalpha(static_cast<unsigned char>(rest[0])) && rest[1] == ':';
    if (*hadDrive) rest.erase(0, 2);
    return rest;
}

}  // namespace

// ---------------------------------------------------------------------------

std::string refusedName(const std::string& path) {
    // Anywhere but after a drive letter a colon names a stream inside another file.
    bool hadDrive = false;
    const std::string rest = withoutDrive(path, &hadDrive);
    if (rest.find(':') != std::string::npos) {
        return "a colon belongs only after a drive letter (\"C:\\\"); in a file name Windows "
               "takes it for a part of another file";
    }
    // "a:b.wav" is b.wav in drive A:'s current folder, which is almost never what
    // was meant by a colon in a name.
    if (hadDrive && !rest.empty() && rest[0] != '\\' && rest[0] != '/') {
        const std::string drive = path.substr(path.size() - rest.size() - 2, 2);
        return "it names \"" + rest + "\" in the current folder of drive " + drive +
               ", not a name with a colon, which Windows does not allow; give the folder "
               "after the drive (\"" +
               drive + "\\" + rest + "\") or leave the colon out";
    }
    const std::string name = nameOf(path);
    if (isReservedDeviceName(name)) {
        return "\"" + name +
               "\" is a name Windows keeps for a device, in any folder and with "
               "any extension; choose another name";
    }
    return "";
}

bool resolveTarget(const std::string& path, std::string* target, std::string*) {
    *target = path;
    return true;
}

bool inspect(const std::string& target, Entry* entry, std::string* why) {
    const DWORD attributes = GetFileAttributesW(widen(target).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD code = GetLastError();
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return true;
        *why = windowsErrorText(code);
        return false;
    }
    entry->kind = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EntryKind::kFolder
                  : (attributes & FILE_ATTRIBUTE_DEVICE) != 0  ? EntryKind::kOther
                                                               : EntryKind::kRegular;
    entry->readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    return true;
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

std::string besideTarget(const std::string& target, const std::string& name) {
    const size_t slash = lastSeparator(target);
    if (slash != std::string::npos) return target.substr(0, slash + 1) + name;
    return (target.size() >= 2 && target[1] == ':' ? target.substr(0, 2) : "") + name;
}

std::string folderProblem(const std::string& folder) {
    const DWORD attributes = GetFileAttributesW(widen(folder).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD code = GetLastError();
        return "folder \"" + folder + "\"" +
               (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND
                    ? " does not exist"
                    : ": " + windowsErrorText(code));
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return "\"" + folder + "\" is not a folder";
    return "";
}

std::string replacementProblem(const std::string&, const Entry&) {
    return "";  // a file we may write we may replace
}

uint64_t uniqueBits() {
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return static_cast<uint64_t>(counter.QuadPart) ^
           (static_cast<uint64_t>(GetCurrentProcessId()) << 40);
}

Created createTemporary(const std::string& path, const std::string& folder) {
    Created created;
    // Delete sharing lets the console handler remove it while it is open; read and
    // write sharing let an external writer open it by its name. Hidden, as its
    // leading dot hides it elsewhere, until it is moved into place.
    HANDLE handle = CreateFileW(widen(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        created.nameTaken = code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS;
        created.why = code == ERROR_ACCESS_DENIED ? "folder \"" + folder + "\" is not writable"
                                                  : windowsErrorText(code);
        return created;
    }
    created.fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
    if (created.fd < 0) {
        CloseHandle(handle);
        DeleteFileW(widen(path).c_str());
        created.why = "out of file descriptors";
    }
    return created;
}

void keepOwnerAndMode(int, const Entry&) {}  // the folder's inherited rights apply

int registerTemporary(const std::string& path) {
    std::call_once(handlerInstalled, [] { SetConsoleCtrlHandler(removeTemporaryFiles, TRUE); });
    std::lock_guard<std::mutex> guard(slotMutex);
    for (int i = 0; i < kSlotCount; ++i) {
        if (slotInUse[i]) continue;
        slotPaths[i] = widen(path);
        slotInUse[i] = true;
        return i;
    }
    return -1;
}

void unregisterTemporary(int slot) {
    if (slot < 0) return;
    std::lock_guard<std::mutex> guard(slotMutex);
    slotInUse[slot] = false;
}

bool freeSpace(int, const std::string& folder, uint64_t* available, uint64_t* block) {
    ULARGE_INTEGER free;
    if (!GetDiskFreeSpaceExW(widen(folder).c_str(), &free, nullptr, nullptr)) return false;
    *available = free.QuadPart;
    *block = 4096;  // a cluster
    return true;
}

long writeSome(int fd, const void* data, size_t size) {
    const unsigned chunk = static_cast<unsigned>(std::min<size_t>(size, 1u << 30));
    return _write(fd, data, chunk);
}

bool syncFile(int fd) {
    return _commit(fd) == 0;
}

bool closeFile(int fd) {
    return _close(fd) == 0;
}

std::FILE* streamOn(int fd) {
    return _fdopen(fd, "wb");
}

std::string lastErrorText() {
    return std::strerror(errno);
}

void openToWriters(const std::string& path) {
    // An open that truncates (CREATE_ALWAYS, as the C library's "wb") is refused
    // on a hidden file.
    SetFileAttributesW(widen(path).c_str(), FILE_ATTRIBUTE_NORMAL);
}

bool moveIntoPlace(const std::string& temporary, const std::string& target, std::string* why) {
    const std::wstring from = widen(temporary);
    // The target takes the moved file's attributes: it must not arrive hidden.
    SetFileAttributesW(from.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (MoveFileExW(from.c_str(), widen(target).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return true;
    }
    *why = windowsErrorText(GetLastError());
    return false;
}

void removeFile(const std::string& path) {
    DeleteFileW(widen(path).c_str());
}

bool refusesMoreBytes(int fd, std::string* why) {
    const int64_t size = _lseeki64(fd, 0, SEEK_END);
    if (size < 0) return false;
    static const char kZeros[64 * 1024] = {};
    const bool refused = _write(fd, kZeros, sizeof kZeros) != static_cast<int>(sizeof kZeros);
    if (refused) *why = std::strerror(errno);
    // The probe's bytes go again; a failure here leaves zeros in a file that is
    // discarded anyway.
    _chsize_s(fd, size);
    return refused;
}

}  // namespace velmora::files
