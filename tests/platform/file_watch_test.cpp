// FileWatch: a change of time, size or existence is reported once; nothing else is.
#include "platform/file_watch.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace velmora {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class FileWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::path(::testing::TempDir()) / ("file_watch_" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }
    static void write(const std::string& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    }
    // Sets the modification time, so that a rewrite within the file system's
    // time granularity still counts as one.
    static void touch(const std::string& file, int64_t seconds) {
        const timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    }

    fs::path folder_;
};

TEST_F(FileWatchTest, ReportsEachChangeOnceAndInWatchOrder) {
    const std::string a = path("a.glsl");
    const std::string b = path("b.glsl");
    write(a, "one");
    write(b, "two");
    touch(a, 1000);
    touch(b, 1000);
    FileWatch watch;
    watch.watch(a);
    watch.watch(b);
    watch.watch(a);  // watched once
    EXPECT_THAT(watch.changed(), IsEmpty());

    // Same size, new time (an editor's save); then new size, same time.
    write(b, "TWO");
    touch(b, 2000);
    write(a, "one more");
    touch(a, 1000);
    EXPECT_THAT(watch.changed(), ElementsAre(a, b));
    EXPECT_THAT(watch.changed(), IsEmpty());

    // Removed, then back (a save by rename passes through both).
    fs::remove(a);
    EXPECT_THAT(watch.changed(), ElementsAre(a));
    write(a, "one more");
    touch(a, 1000);
    EXPECT_THAT(watch.changed(), ElementsAre(a));
}

TEST_F(FileWatchTest, AFileMissingAtFirstIsReportedWhenItAppears) {
    const std::string song = path("velmora.song");
    FileWatch watch;
    watch.watch(song);
    EXPECT_THAT(watch.changed(), IsEmpty());
    write(song, "song");
    EXPECT_THAT(watch.changed(), ElementsAre(song));
    watch.clear();
    write(song, "a longer song");
    EXPECT_THAT(watch.changed(), IsEmpty());
}

}  // namespace
}  // namespace velmora
