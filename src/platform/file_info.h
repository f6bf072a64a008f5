// What the file system says about a path or an open file, in the same terms on
// every operating system.
#pragma once

#include <cstdint>
#include <string>

namespace velmora {

struct FileInfo {
    bool exists = false;
    bool isDirectory = false;
    bool isRegular = false;
    int64_t size = 0;        // bytes
    int64_t modifiedNs = 0;  // last modification, wall-clock nanoseconds since 1970
};

// The path as it stands now (a symbolic link is followed); exists is false when
// it cannot be looked at.
FileInfo fileInfo(const std::string& path);

// The size in bytes of the file open on descriptor fd, or -1 when it cannot be had.
int64_t openFileSize(int fd);

// Whether standard error is a terminal (a progress line then redraws itself).
bool stderrIsTerminal();

// Makes standard output carry bytes as they are (no line ends turned into CR LF
// where the system would) and says whether it is a terminal.
bool binaryStdoutIsTerminal();

}  // namespace velmora
