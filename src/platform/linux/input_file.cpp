// Input files: one checked descriptor from open to the last byte, so that what
// was checked is what is read.
#include "platform/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace velmora {
namespace {

// Closes the descriptor however reading ends.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

std::optional<std::vector<uint8_t>> readInputFile(const std::string& path, uint64_t maxBytes,
                                                  const char* kind, std::string& error) {
    // Non-blocking, so that opening a pipe with no writer returns at once.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0) {
        error = path + ": cannot be opened: " + std::strerror(errno);
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        error = path + ": cannot be read: " + std::strerror(errno);
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        error = path + (S_ISDIR(info.st_mode) ? ": is a directory" : ": is not a regular file") +
                ", not a " + kind;
        return std::nullopt;
    }
    const uint64_t size = static_cast<uint64_t>(info.st_size);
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
        const ssize_t got = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = path + ": cannot be read: " + std::strerror(errno);
            return std::nullopt;
        }
        if (got == 0) break;
        filled += static_cast<size_t>(got);
    }
    if (filled > size) {
        error = path + ": the file changed while it was read";
        return std::nullopt;
    }
    bytes.resize(filled);
    return bytes;
}

bool readRegularFile(const std::string& path, std::string* text, std::string* why) {
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) {
        *why = errno == ENOENT ? "no such file" : std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        *why = std::strerror(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        *why = S_ISDIR(info.st_mode) ? "is a folder, not a file" : "is not a regular file";
        return false;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
        if (n > 0) {
            text->append(buffer, static_cast<size_t>(n));
        } else if (n == 0) {
            return true;
        } else if (errno != EINTR) {
            *why = std::strerror(errno);
            return false;
        }
    }
}

}  // namespace velmora
