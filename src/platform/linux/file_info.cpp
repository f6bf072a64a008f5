// FileInfo from stat() and fstat().
#include "platform/file_info.h"

#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

FileInfo fileInfo(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return FileInfo{};
    // Seconds and nanoseconds are joined after widening tv_sec to int64_t: tv_sec 2 and tv_nsec
    // 500 give 2000000500.
    return FileInfo{true, S_ISDIR(info.st_mode), S_ISREG(info.st_mode),
                    static_cast<int64_t>(info.st_size),
                    int64_t{info.st_mtim.tv_sec} * 1'000'000'000 + info.st_mtim.tv_nsec};
}

int64_t openFileSize(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return -1;
    return static_cast<int64_t>(info.st_size);
}

bool stderrIsTerminal() {
    return ::isatty(STDERR_FILENO) == 1;
}

// Output is not changed here; only the terminal check is made.
bool binaryStdoutIsTerminal() {
    return ::isatty(STDOUT_FILENO) == 1;
}

}  // namespace velmora
