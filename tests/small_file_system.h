// A small tmpfs mounted for one test, to make a file system run out of room for real.
// Mounting needs root (as in CI); a test calls GTEST_SKIP when mounted() is false.
#pragma once

#include <sys/mount.h>

#include <filesystem>
#include <string>

namespace velmora::testing {

class SmallFileSystem {
public:
    SmallFileSystem(const std::filesystem::path& where, const std::string& size) : where_(where) {
        std::filesystem::create_directories(where_);
        const std::string options = "size=" + size;
        mounted_ = ::mount("tmpfs", where_.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallFileSystem() {
        if (mounted_) ::umount2(where_.c_str(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return mounted_; }

private:
    std::filesystem::path where_;
    bool mounted_ = false;
};

}  // namespace velmora::testing
