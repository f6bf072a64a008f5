// Song files: images are taken as they are once the reader accepts them; text
// files are compiled as song source.
#include "formats/song_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "formats/song_source.h"
#include "music/song_image.h"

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

// The whole file, read through the descriptor that was checked: a directory, a
// device or a pipe never reaches the reading (it would fail mid-way or never end).
std::optional<std::vector<uint8_t>> readSongBytes(const std::string& path, std::string& error) {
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
                ", not a song file";
        return std::nullopt;
    }
    const uint64_t size = static_cast<uint64_t>(info.st_size);
    if (size > kMaxSongFileSize) {
        error = path + ": the file holds " + std::to_string(size) +
                " bytes; a song file holds at most " + std::to_string(kMaxSongFileSize >> 20) +
                " MiB";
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

}  // namespace

std::optional<std::vector<uint8_t>> loadSongFile(const std::string& path, std::string& error) {
    auto read = readSongBytes(path, error);
    if (!read) return std::nullopt;
    const std::vector<uint8_t>& bytes = *read;
    if (bytes.empty()) {
        error = path + ": the file is empty";
        return std::nullopt;
    }
    SongLayout layout;
    std::string imageError;
    if (readSongImage(bytes.data(), bytes.size(), layout, &imageError)) return read;
    // Every image holds NUL bytes (its header alone does); a song source never does.
    if (std::find(bytes.begin(), bytes.end(), uint8_t{0}) != bytes.end()) {
        error = path + ": " + imageError;
        return std::nullopt;
    }
    std::vector<uint8_t> image;
    const std::string text(bytes.begin(), bytes.end());
    if (!compileSongSource(text, path, image, &error)) return std::nullopt;
    return image;
}

}  // namespace velmora
