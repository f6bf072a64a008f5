// The output file's calls on Linux: POSIX files, links followed as the kernel's
// protected_symlinks rule allows, and removal of temporary files on signals.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>

#include "platform/output_file_calls.h"

namespace velmora::files {

// ---------------------------------------------------------------------------
// Removal on signals. The handler may only use async-signal-safe calls, so the
// temporary paths live in fixed buffers, each published by its flag after the
// path is complete.

namespace {

constexpr int kSlotCount = 8;
constexpr int kHandledSignals[] = {SIGINT, SIGTERM, SIGHUP};

char slotPaths[kSlotCount][PATH_MAX];
volatile sig_atomic_t slotInUse[kSlotCount];
struct sigaction previousActions[std::size(kHandledSignals)];
bool handlersInstalled = false;

void removeTemporaryFiles(int signal) {
    const int savedErrno = errno;
    for (int i = 0; i < kSlotCount; ++i) {
        if (slotInUse[i]) ::unlink(slotPaths[i]);
    }
    for (size_t i = 0; i < std::size(kHandledSignals); ++i) {
        if (kHandledSignals[i] != signal) continue;
        const struct sigaction& previous = previousActions[i];
        // A handler that was there before ours (a program's own quit flag) still runs;
        // otherwise the signal ends the process as it would have without us.
        if ((previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler != SIG_DFL &&
            previous.sa_handler != SIG_IGN) {
            previous.sa_handler(signal);
            errno = savedErrno;
            return;
        }
    }
    ::signal(signal, SIG_DFL);
    ::raise(signal);
    errno = savedErrno;
}

void installHandlersOnce() {
    if (handlersInstalled) return;
    handlersInstalled = true;
    for (size_t i = 0; i < std::size(kHandledSignals); ++i) {
        sigaction(kHandledSignals[i], nullptr, &previousActions[i]);
        // An ignored signal (nohup) stays ignored, and a handler taking siginfo is
        // not ours to wrap.
        if (previousActions[i].sa_handler == SIG_IGN ||
            (previousActions[i].sa_flags & SA_SIGINFO) != 0) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = removeTemporaryFiles;
        sigemptyset(&action.sa_mask);
        for (int other : kHandledSignals) sigaddset(&action.sa_mask, other);
        sigaction(kHandledSignals[i], &action, nullptr);
    }
}

std::string kindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISDIR(mode)) return "a folder";
    return "something that is no regular file";
}

bool sharedFolder(const struct stat& folder) {
    return (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
}

// The kernel's protected_symlinks rule: in a sticky world-writable folder a link
// is followed only for its owner or when the folder's owner made it. Otherwise
// anyone could plant a link there to a file of ours and have us replace it.
bool mayFollow(const std::string& link, const struct stat& linkInfo, std::string* why) {
    struct stat folder {};
    if (::stat(folderOf(link).c_str(), &folder) != 0 || !sharedFolder(folder)) return true;
    if (linkInfo.st_uid == ::geteuid() || linkInfo.st_uid == folder.st_uid) return true;
    *why =
        "it is a link made by another user in a folder open to all (sticky), "
        "which is not followed";
    return false;
}

// Every link on the way from `path` to a file that is not one.
bool linksMayBeFollowed(const std::string& path, std::string* why) {
    std::string current = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return true;
        if (!mayFollow(current, info, why)) return false;
        char destination[PATH_MAX];
        const ssize_t length = ::readlink(current.c_str(), destination, sizeof destination - 1);
        if (length < 0) return true;  // resolving it says what is wrong
        destination[length] = '\0';
        current =
            destination[0] == '/' ? std::string(destination) : besideTarget(current, destination);
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------

std::string refusedName(const std::string&) {
    return "";  // every name but an empty one can be a file here
}

bool resolveTarget(const std::string& path, std::string* target, std::string* why) {
    *target = path;
    struct stat link {};
    // A missing file, or a folder part that is missing or no folder, is for the
    // folder check to explain.
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return true;
    if (!linksMayBeFollowed(path, why)) return false;
    // A link stays a link: the file it points to is the one replaced.
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved != nullptr) {
        *target = resolved;
        std::free(resolved);
        return true;
    }
    if (errno != ENOENT) {
        *why = std::strerror(errno);
        return false;
    }
    // A link into /proc (/dev/stdout) leads to something without a name: a pipe,
    // a socket, a terminal.
    struct stat reached {};
    if (::stat(path.c_str(), &reached) == 0) {
        *why = "it leads to " + kindOf(reached.st_mode) +
               ", not a file; output is written only to files";
        return false;
    }
    *why = "it is a link to a missing file";
    return false;
}

bool inspect(const std::string& target, Entry* entry, std::string* why) {
    struct stat info {};
    if (::stat(target.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return true;
        *why = std::strerror(errno);
        return false;
    }
    entry->kind = S_ISDIR(info.st_mode)   ? EntryKind::kFolder
                  : S_ISREG(info.st_mode) ? EntryKind::kRegular
                                          : EntryKind::kOther;
    entry->readOnly = ::access(target.c_str(), W_OK) != 0;
    entry->owner = info.st_uid;
    entry->group = info.st_gid;
    entry->mode = info.st_mode & 07777;
    return true;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string besideTarget(const std::string& target, const std::string& name) {
    const std::string folder = folderOf(target);
    return (folder == "/" ? "" : folder) + "/" + name;
}

std::string folderProblem(const std::string& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) {
        return "folder \"" + folder + "\"" +
               (errno == ENOENT ? " does not exist" : std::string(": ") + std::strerror(errno));
    }
    if (!S_ISDIR(info.st_mode)) return "\"" + folder + "\" is not a folder";
    return "";
}

std::string replacementProblem(const std::string& folder, const Entry& existing) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || (info.st_mode & S_ISVTX) == 0) return "";
    // In a sticky folder only the file's owner, the folder's owner or root may
    // rename over a file.
    const uid_t us = ::geteuid();
    if (us == 0 || existing.owner == us || info.st_uid == us) return "";
    return "it belongs to another user, and folder \"" + folder +
           "\" (sticky) lets only a file's owner replace it";
}

uint64_t uniqueBits() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return (static_cast<uint64_t>(now.tv_nsec) << 20) ^ static_cast<uint64_t>(now.tv_sec) ^
           (static_cast<uint64_t>(::getpid()) << 40);
}

Created createTemporary(const std::string& path, const std::string& folder) {
    Created created;
    created.fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (created.fd >= 0) return created;
    created.nameTaken = errno == EEXIST;
    created.why = errno == EACCES ? "folder \"" + folder + "\" is not writable"
                                  : std::string(std::strerror(errno));
    return created;
}

void keepOwnerAndMode(int fd, const Entry& existing) {
    // As root the replaced file's owner keeps it; a user may still give it its
    // group. Either may fail, and then the file is simply ours. The owner goes
    // first: changing it clears set-id bits that the mode then restores.
    if (existing.owner != ::geteuid() || existing.group != ::getegid()) {
        if (::fchown(fd, existing.owner, existing.group) != 0) {
            (void)!::fchown(fd, static_cast<uid_t>(-1), existing.group);
        }
    }
    ::fchmod(fd, existing.mode);
}

int registerTemporary(const std::string& path) {
    installHandlersOnce();
    if (path.size() >= PATH_MAX) return -1;
    for (int i = 0; i < kSlotCount; ++i) {
        if (slotInUse[i]) continue;
        std::memcpy(slotPaths[i], path.c_str(), path.size() + 1);
        std::atomic_signal_fence(std::memory_order_seq_cst);
        slotInUse[i] = 1;
        return i;
    }
    return -1;
}

void unregisterTemporary(int slot) {
    if (slot >= 0) slotInUse[slot] = 0;
}

bool freeSpace(int fd, const std::string&, uint64_t* available, uint64_t* block) {
    struct statvfs info {};
    if (::fstatvfs(fd, &info) != 0) return false;
    *block = info.f_frsize != 0 ? info.f_frsize : 4096;
    *available = static_cast<uint64_t>(info.f_bavail) * *block;
    return true;
}

long writeSome(int fd, const void* data, size_t size) {
    for (;;) {
        const ssize_t written = ::write(fd, data, size);
        if (written >= 0 || errno != EINTR) return written;
    }
}

bool syncFile(int fd) {
    return ::fsync(fd) == 0;
}

bool closeFile(int fd) {
    return ::close(fd) == 0;
}

std::FILE* streamOn(int fd) {
    return ::fdopen(fd, "wb");
}

std::string lastErrorText() {
    return std::strerror(errno);
}

void openToWriters(const std::string&) {}

bool moveIntoPlace(const std::string& temporary, const std::string& target, std::string* why) {
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        *why = std::strerror(errno);
        return false;
    }
    // The rename itself reaches the disk with the folder's own sync.
    const int folder = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

void removeFile(const std::string& path) {
    ::unlink(path.c_str());
}

bool refusesMoreBytes(int fd, std::string* why) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return false;
    static const char kZeros[64 * 1024] = {};
    off_t offset = info.st_size;
    size_t left = sizeof kZeros;
    bool refused = false;
    while (left > 0) {
        const ssize_t written = ::pwrite(fd, kZeros, left, offset);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            *why = std::strerror(errno);
            refused = true;
            break;
        }
        offset += written;
        left -= static_cast<size_t>(written);
    }
    // The probe's bytes go again; a failure here leaves zeros in a file that is
    // discarded anyway.
    (void)!::ftruncate(fd, info.st_size);
    return refused;
}

}  // namespace velmora::files
