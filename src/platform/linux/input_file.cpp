// The input file's calls on Linux: a descriptor opened without blocking, fstat
// and read.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/input_file_calls.h"

namespace velmora::files {

InputHandle openInput(const std::string& path, bool* missing, std::string* why) {
    // Non-blocking, so that opening a pipe with no writer returns at once.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) return fd;
    *missing = errno == ENOENT;
    *why = std::strerror(errno);
    return kNoInput;
}

bool inputFacts(InputHandle file, InputKind* kind, uint64_t* size, std::string* why) {
    struct stat info {};
    if (::fstat(static_cast<int>(file), &info) != 0) {
        *why = std::strerror(errno);
        return false;
    }
    *kind = S_ISREG(info.st_mode)   ? InputKind::kRegular
            : S_ISDIR(info.st_mode) ? InputKind::kFolder
                                    : InputKind::kOther;
    *size = static_cast<uint64_t>(info.st_size);
    return true;
}

long readInput(InputHandle file, void* data, size_t size, std::string* why) {
    for (;;) {
        const ssize_t got = ::read(static_cast<int>(file), data, size);
        if (got >= 0) return got;
        if (errno == EINTR) continue;
        *why = std::strerror(errno);
        return -1;
    }
}

void closeInput(InputHandle file) {
    ::close(static_cast<int>(file));
}

}  // namespace velmora::files
