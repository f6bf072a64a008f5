// Atomic file output: temporary file beside the target, renamed into place when complete.
#include "platform/output_file.h"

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

#include "platform/stale_temporaries.h"

namespace velmora {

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

int registerTemporaryFile(const std::string& path) {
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

void unregisterTemporaryFile(int slot) {
    if (slot >= 0) slotInUse[slot] = 0;
}

// ---------------------------------------------------------------------------
// Checks of the target.

std::string quoted(const std::string& path) {
    return "\"" + path + "\"";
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

std::string kindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISDIR(mode)) return "a folder";
    return "something that is no regular file";
}

// Fills *target with the file to replace (a link's destination) or says why not.
bool checkTarget(std::string* target, struct stat* existing, bool* exists, std::string* error) {
    const std::string path = *target;
    struct stat link {};
    *exists = false;
    if (::lstat(path.c_str(), &link) != 0) {
        // A missing file, or a folder part that is missing or no folder, is for the
        // folder check to explain.
        if (errno == ENOENT || errno == ENOTDIR) return true;
        *error = "cannot write " + quoted(path) + ": " + std::strerror(errno);
        return false;
    }
    if (S_ISLNK(link.st_mode)) {
        // A link stays a link: the file it points to is the one replaced.
        char* resolved = ::realpath(path.c_str(), nullptr);
        if (resolved == nullptr) {
            if (errno != ENOENT) {
                *error = "cannot write " + quoted(path) + ": " + std::strerror(errno);
                return false;
            }
            // A link into /proc (/dev/stdout) leads to something without a
            // name: a pipe, a socket, a terminal.
            struct stat reached {};
            if (::stat(path.c_str(), &reached) == 0) {
                *error = "cannot write " + quoted(path) + ": it leads to " +
                         kindOf(reached.st_mode) + ", not a file; output is written only to files";
                return false;
            }
            *error = "cannot write " + quoted(path) + ": it is a link to a missing file";
            return false;
        }
        *target = resolved;
        std::free(resolved);
        if (::stat(target->c_str(), &link) != 0) {
            *error = "cannot write " + quoted(path) + ": " + std::strerror(errno);
            return false;
        }
    }
    if (S_ISDIR(link.st_mode)) {
        *error = "cannot write " + quoted(path) + ": it is a folder";
        return false;
    }
    if (!S_ISREG(link.st_mode)) {
        *error = "cannot write " + quoted(path) + ": it exists and is not a regular file";
        return false;
    }
    if (::access(target->c_str(), W_OK) != 0) {
        *error = "cannot write " + quoted(path) + ": the file is read-only";
        return false;
    }
    *existing = link;
    *exists = true;
    return true;
}

bool checkFolder(const std::string& path, const std::string& folder, std::string* error) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) {
        *error = "cannot write " + quoted(path) + ": folder " + quoted(folder) +
                 (errno == ENOENT ? " does not exist" : std::string(": ") + std::strerror(errno));
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        *error = "cannot write " + quoted(path) + ": " + quoted(folder) + " is not a folder";
        return false;
    }
    return true;
}

std::string temporaryExtension(const std::string& name) {
    const size_t dot = name.rfind('.');
    std::string extension = dot != std::string::npos && dot > 0 ? name.substr(dot) : "";
    if (extension.size() > 16) extension.clear();
    return extension;
}

// Short enough for any file system's name limit whatever the target's length.
std::string temporaryStem(const std::string& name) {
    return name.substr(0, 200);
}

// A hidden name beside the target that keeps the target's extension (so a writer
// that guesses the format from the name still guesses right).
std::string temporaryName(const std::string& folder, const std::string& name, unsigned attempt) {
    static const char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    uint64_t mix = (static_cast<uint64_t>(now.tv_nsec) << 20) ^ static_cast<uint64_t>(now.tv_sec) ^
                   (static_cast<uint64_t>(::getpid()) << 40) ^ (attempt * 0x9E3779B97F4A7C15ull);
    std::string suffix;
    for (int i = 0; i < 6; ++i) {
        suffix += kDigits[mix % 36];
        mix /= 36;
    }
    return (folder == "/" ? "" : folder) + "/." + temporaryStem(name) + "-" + suffix +
           temporaryExtension(name);
}

}  // namespace

// ---------------------------------------------------------------------------

std::unique_ptr<OutputFile> OutputFile::open(const std::string& path, std::string* error) {
    if (path.empty()) {
        *error = "the output file name is empty";
        return nullptr;
    }
    std::string target = path;
    struct stat existing {};
    bool exists = false;
    if (!checkTarget(&target, &existing, &exists, error)) return nullptr;
    const std::string folder = folderOf(target);
    if (!checkFolder(path, folder, error)) return nullptr;

    // What an earlier run killed outright left for this target goes first.
    removeStaleTemporaries(folder, temporaryStem(nameOf(target)),
                           temporaryExtension(nameOf(target)));
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::string tempPath = temporaryName(folder, nameOf(target), attempt);
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            *error = "cannot write " + quoted(path) + ": " +
                     (errno == EACCES ? "folder " + quoted(folder) + " is not writable"
                                      : std::string(std::strerror(errno)));
            return nullptr;
        }
        holdTemporary(fd);
        const int slot = registerTemporaryFile(tempPath);
        // The replacement keeps the permissions of the file it replaces.
        if (exists) ::fchmod(fd, existing.st_mode & 07777);
        return std::unique_ptr<OutputFile>(new OutputFile(target, tempPath, fd, slot));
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
        ::close(fd_);
    }
    stream_ = nullptr;
    fd_ = -1;
}

void OutputFile::discard() {
    if (done_) return;
    done_ = true;
    closeQuietly();
    ::unlink(tempPath_.c_str());
    unregisterTemporaryFile(slot_);
}

bool OutputFile::ensureRoom(uint64_t bytes, std::string* error) const {
    struct statvfs info {};
    if (::fstatvfs(fd_, &info) != 0) return true;  // unknown: the writes will tell
    const uint64_t block = info.f_frsize != 0 ? info.f_frsize : 4096;
    const uint64_t available = static_cast<uint64_t>(info.f_bavail) * block;
    // Whole blocks, and one more for the file system's own bookkeeping.
    const uint64_t needed = (bytes / block + 2) * block;
    if (needed <= available) return true;
    *error = "cannot write " + quoted(target_) + ": it needs " + std::to_string(bytes) +
             " bytes and its file system has " + std::to_string(available) + " free";
    return false;
}

bool OutputFile::refusesMoreBytes(std::string* why) {
    struct stat info {};
    if (fd_ < 0 || ::fstat(fd_, &info) != 0) return false;
    static const char kZeros[64 * 1024] = {};
    off_t offset = info.st_size;
    size_t left = sizeof kZeros;
    bool refused = false;
    while (left > 0) {
        const ssize_t written = ::pwrite(fd_, kZeros, left, offset);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            *why = "cannot write " + quoted(target_) + ": " + std::strerror(errno);
            refused = true;
            break;
        }
        offset += written;
        left -= static_cast<size_t>(written);
    }
    // The probe's bytes go again; a failure here leaves zeros in a file that is
    // discarded anyway.
    (void)!::ftruncate(fd_, info.st_size);
    return refused;
}

std::FILE* OutputFile::stream() {
    if (stream_ == nullptr && fd_ >= 0) stream_ = ::fdopen(fd_, "wb");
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
        const ssize_t written = ::write(fd_, bytes, size);
        if (written < 0) {
            if (errno == EINTR) continue;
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
    auto fail = [&](const char* step) {
        const int code = errno;
        *error = "cannot write " + quoted(target_) + ": " + step + std::strerror(code);
        discard();
        return false;
    };
    if (stream_ != nullptr && (std::fflush(stream_) != 0 || std::ferror(stream_) != 0)) {
        return fail("");
    }
    if (::fsync(fd_) != 0) return fail("");
    const int fd = fd_;
    std::FILE* stream = stream_;
    fd_ = -1;
    stream_ = nullptr;
    if ((stream != nullptr ? std::fclose(stream) : ::close(fd)) != 0) return fail("");
    if (::rename(tempPath_.c_str(), target_.c_str()) != 0) return fail("renaming into place: ");
    done_ = true;
    unregisterTemporaryFile(slot_);
    // The rename itself reaches the disk with the folder's own sync.
    const int folder = ::open(folderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

bool writeFileAtomically(const std::string& path, const void* bytes, size_t size,
                         std::string* error) {
    auto out = OutputFile::open(path, error);
    return out && out->ensureRoom(size, error) && out->write(bytes, size, error) &&
           out->commit(error);
}

}  // namespace velmora
