// Stale temporary files: our naming, our user, a regular file, no writer's
// lock, and old. Each is checked on the file that is open, and unlinked only
// while its name still leads to that same file.
#include "platform/stale_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

namespace velmora {

namespace {

void removeIfAbandoned(int folderFd, const std::string& name) {
    const int fd = ::openat(folderFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat opened {};
    bool stale = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
                 opened.st_uid == ::getuid() &&
                 std::time(nullptr) - opened.st_mtime >= kStaleTemporarySeconds &&
                 ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    // The name must still be the file judged when it goes.
    struct stat named {};
    stale = stale && ::fstatat(folderFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
    if (stale) ::unlinkat(folderFd, name.c_str(), 0);
    ::close(fd);
}

}  // namespace

void removeStaleTemporaries(const std::string& folder, const std::string& stem,
                            const std::string& extension) {
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) return;
    while (const dirent* entry = ::readdir(listing)) {
        if (isTemporaryNameFor(entry->d_name, stem, extension)) {
            removeIfAbandoned(::dirfd(listing), entry->d_name);
        }
    }
    ::closedir(listing);
}

void holdTemporary(int fd) {
    // Advisory and shared with every copy of the descriptor: it ends with the
    // last writer, however that ends.
    ::flock(fd, LOCK_EX | LOCK_NB);
}

}  // namespace velmora
