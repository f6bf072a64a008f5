// OutputFile: the target changes only by a complete rename, and nothing is left behind.
#include "platform/output_file.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "../small_file_system.h"
#include "platform/output_file_calls.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

class OutputFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::path(::testing::TempDir()) /
                  ("output_file_" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                   "_" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }
    static std::string read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void write(const std::string& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }
    // Names in the folder, so a temporary file left behind shows.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder_;
};

TEST_F(OutputFileTest, CommitReplacesThePreviousFileKeepingItsModeAndLinks) {
    write(path("song.bin"), "old");
    ::chmod(path("song.bin").c_str(), 0640);
    fs::create_symlink("song.bin", path("link.bin"));
    std::string error;
    {
        auto out = OutputFile::open(path("link.bin"), &error);
        ASSERT_TRUE(out) << error;
        ASSERT_TRUE(out->write("new bytes", 9, &error)) << error;
        // Until the commit the previous file is all a reader sees.
        EXPECT_EQ(read(path("song.bin")), "old");
        EXPECT_EQ(out->tempPath().substr(out->tempPath().size() - 4), ".bin");
        ASSERT_TRUE(out->commit(&error)) << error;
    }
    EXPECT_EQ(read(path("song.bin")), "new bytes");
    EXPECT_TRUE(fs::is_symlink(path("link.bin")));
    EXPECT_EQ(fs::status(path("song.bin")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(entries(), (std::vector<std::string>{"link.bin", "song.bin"}));
}

TEST_F(OutputFileTest, AnOutputNotCommittedLeavesThePreviousFileAndNoTemporary) {
    write(path("out.wav"), "previous");
    std::string error;
    {
        auto out = OutputFile::open(path("out.wav"), &error);
        ASSERT_TRUE(out) << error;
        ASSERT_TRUE(out->write("partial", 7, &error));
        EXPECT_TRUE(fs::exists(out->tempPath()));
    }
    EXPECT_EQ(read(path("out.wav")), "previous");
    EXPECT_EQ(entries(), std::vector<std::string>{"out.wav"});
}

// A run killed outright leaves its hidden temporary file; the next output to
// the same target removes it, and nothing that could be another's.
TEST_F(OutputFileTest, StaleTemporariesOfTheSameTargetGoAndNothingElse) {
    struct Entry {
        std::string name;
        bool old;
        bool gone;
    };
    const Entry entries[] = {
        {".song.bin-k3x9qa.bin", true, true},
        {".song.bin-k3x9qb.bin", false, false},  // recent: maybe being written
        {".song.bin-k3x9qc.bin", true, false},   // locked by its writer, below
        {".other.bin-k3x9qa.bin", true, false},  // another target's
        {"song.bin-k3x9qa.bin", true, false},    // not hidden: not our naming
        {".song.bin-K3X9QA.bin", true, false},
        {".song.bin-k3x9qa.bin.bak", true, false},
    };
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(2);
    for (const Entry& e : entries) {
        write(path(e.name), "left");
        if (e.old) fs::last_write_time(path(e.name), longAgo);
    }
    // A link of our naming to a file elsewhere is not followed, nor removed.
    write(path("elsewhere"), "keep");
    fs::last_write_time(path("elsewhere"), longAgo);
    fs::create_symlink("elsewhere", path(".song.bin-k3x9qd.bin"));
    const int locked = ::open(path(".song.bin-k3x9qc.bin").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(locked, LOCK_EX), 0);

    std::string error;
    ASSERT_TRUE(writeFileAtomically(path("song.bin"), "new", 3, &error)) << error;
    ::close(locked);
    for (const Entry& e : entries) {
        EXPECT_EQ(fs::exists(fs::symlink_status(path(e.name))), !e.gone) << e.name;
    }
    EXPECT_TRUE(fs::is_symlink(path(".song.bin-k3x9qd.bin")));
    EXPECT_EQ(read(path("elsewhere")), "keep");
    EXPECT_EQ(read(path("song.bin")), "new");
}

TEST_F(OutputFileTest, UnusableTargetsAreRefusedAndLeftAlone) {
    fs::create_directory(path("folder"));
    write(path("plain"), "a file, not a folder");
    const bool haveDevice = ::mknod(path("full").c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0;
    struct Case {
        std::string target;
        std::string reason;
    };
    std::vector<Case> cases = {
        {"", "empty"},
        {path("folder"), "is a folder"},
        {path("missing/out.png"), "does not exist"},
        {path("plain/out.png"), "is not a folder"},
    };
    if (haveDevice) cases.push_back({path("full"), "not a regular file"});
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(OutputFile::open(c.target, &error)) << c.target;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.target << ": " << error;
    }
    if (haveDevice) {
        EXPECT_TRUE(fs::is_character_file(path("full")));
    }
    EXPECT_TRUE(fs::is_directory(path("folder")));
    EXPECT_EQ(read(path("plain")), "a file, not a folder");
    EXPECT_EQ(entries().size(), haveDevice ? 3u : 2u);
}

TEST_F(OutputFileTest, RoomIsCheckedAgainstTheTargetsFileSystem) {
    std::string error;
    auto out = OutputFile::open(path("out.wav"), &error);
    ASSERT_TRUE(out) << error;
    EXPECT_TRUE(out->ensureRoom(1000, &error)) << error;
    EXPECT_FALSE(out->ensureRoom(uint64_t{1} << 62, &error));
    EXPECT_NE(error.find("free"), std::string::npos) << error;
}

// A child process opens an output, writes part of it and gets a signal; the parent
// checks what the signal left.
TEST_F(OutputFileTest, ASignalRemovesTheTemporaryFileAndStillEndsTheProcess) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        write(path("out.png"), "previous");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::string error;
            auto out = OutputFile::open(path("out.png"), &error);
            if (!out || !out->write("partial", 7, &error)) ::_exit(10);
            ::raise(signal);
            ::_exit(11);  // only reached when the signal did not end the process
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "signal " << signal << ", exit " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_EQ(read(path("out.png")), "previous");
        EXPECT_EQ(entries(), std::vector<std::string>{"out.png"});
    }
}

volatile sig_atomic_t quitRequested = 0;

TEST_F(OutputFileTest, AProgramsOwnSignalHandlerStillRunsAfterTheRemoval) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGTERM, [](int) { quitRequested = 1; });
        std::string error;
        auto out = OutputFile::open(path("out.mp4"), &error);
        if (!out) ::_exit(10);
        const std::string temp = out->tempPath();
        ::raise(SIGTERM);
        ::_exit(quitRequested && !fs::exists(temp) ? 0 : 11);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(entries().empty());
}

TEST_F(OutputFileTest, AFullDiskIsReportedAndTheTargetKept) {
    testing::SmallFileSystem disk(folder_ / "disk", "64k");
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs (needs root)";
    const std::string target = (folder_ / "disk" / "out.bin").string();
    write(target, "previous");
    std::string error;
    auto out = OutputFile::open(target, &error);
    ASSERT_TRUE(out) << error;
    const std::string block(16 * 1024, 'x');
    bool written = true;
    for (int i = 0; i < 8 && written; ++i) written = out->write(block.data(), block.size(), &error);
    if (written) written = out->commit(&error);
    EXPECT_FALSE(written);
    EXPECT_NE(error.find("No space left"), std::string::npos) << error;
    out.reset();
    EXPECT_EQ(read(target), "previous");
    EXPECT_EQ(fs::directory_iterator(folder_ / "disk")->path().filename(), "out.bin");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_ / "disk"), fs::directory_iterator()), 1);
}

TEST(DeviceNames, TheNamesWindowsKeepsForDevicesAreKnownInAnyCaseAndWithAnyExtension) {
    for (const char* name : {"con", "CON.wav", "Nul.tar.gz", "prn", "aux ", "aux.", "com1",
                             "COM9.mkv", "lpt1", "Lpt9.png"}) {
        EXPECT_TRUE(files::isReservedDeviceName(name)) << name;
    }
    for (const char* name :
         {"com0", "com10", "lpt", "console.wav", "xcon", "con_x.wav", "auxi", ".con", ""}) {
        EXPECT_FALSE(files::isReservedDeviceName(name)) << name;
    }
}

// Names that are devices on Windows are plain files here.
TEST_F(OutputFileTest, TheNamesWindowsKeepsAreOrdinaryFilesHere) {
    for (const char* name : {"con.wav", "nul", "AUX", "lpt1.mkv", "com1"}) {
        std::string error;
        EXPECT_TRUE(writeFileAtomically(path(name), "x", 1, &error)) << name << ": " << error;
        EXPECT_EQ(read(path(name)), "x") << name;
    }
}

// Two users made by the test (root gives a child process another uid): A plants
// links and files in a sticky folder open to all, B writes there.
class TwoUsersTest : public OutputFileTest {
protected:
    static constexpr uid_t kUserA = 4101;
    static constexpr uid_t kUserB = 4102;

    void SetUp() override {
        OutputFileTest::SetUp();
        if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as two other users";
        if (asUser(kUserB, [] { return 0; }) != 0) {
            GTEST_SKIP() << "cannot switch a child process to uid " << kUserB
                         << " (no CAP_SETUID here)";
        }
        fs::create_directory(path("shared"));
        ::chmod(path("shared").c_str(), 01777);
        fs::create_directory(path("b_home"));
        ::chown(path("b_home").c_str(), kUserB, kUserB);
        ::chmod(path("b_home").c_str(), 0700);
    }

    // Runs `job` in a child process as `uid` (group `uid`, no others); its exit status.
    static int asUser(uid_t uid, const std::function<int()>& job) {
        const pid_t child = ::fork();
        if (child == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setresgid(uid, uid, uid) != 0 ||
                ::setresuid(uid, uid, uid) != 0) {
                ::_exit(100);
            }
            ::_exit(job());
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
    }

    // A file of `owner`'s with `bytes` in it.
    void ownedFile(const std::string& file, uid_t owner, mode_t mode, const std::string& bytes) {
        write(file, bytes);
        ::chown(file.c_str(), owner, owner);
        ::chmod(file.c_str(), mode);
    }

    // B writes `target`: 0 when written, 1 when refused saying `says`, 2 otherwise.
    static int writeAsB(const std::string& target, const std::string& says) {
        return asUser(kUserB, [&] {
            std::string error;
            if (writeFileAtomically(target, "B's new", 7, &error)) return 0;
            return !says.empty() && error.find(says) != std::string::npos ? 1 : 2;
        });
    }
};

// The kernel follows a link in a sticky world-writable folder only for the link's
// owner or when the folder's owner made it; so do we, and otherwise write nothing.
TEST_F(TwoUsersTest, ALinkPlantedByAnotherUserInASharedFolderIsNotFollowed) {
    struct Case {
        const char* who;
        uid_t linkOwner;
        bool followed;
    };
    const Case cases[] = {
        {"another user", kUserA, false},
        {"the writer", kUserB, true},
        {"the folder's owner", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        const std::string secret = path("b_home/secret.wav");
        ownedFile(secret, kUserB, 0600, "B's own");
        const std::string link = path("shared/out.wav");
        fs::remove(link);
        fs::create_symlink(secret, link);
        ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);

        EXPECT_EQ(writeAsB(link, "link made by another user"), c.followed ? 0 : 1);
        EXPECT_EQ(read(secret), c.followed ? "B's new" : "B's own");
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(std::distance(fs::directory_iterator(path("b_home")), {}), 1);
    }
}

// In a sticky folder only a file's owner may rename over it: another user's file
// there is refused before any work, with nothing left behind.
TEST_F(TwoUsersTest, AFileTheRenameCouldNotReplaceIsRefusedBeforeAnyWork) {
    struct Case {
        const char* name;
        uid_t owner;
        bool replaced;
    };
    const Case cases[] = {{"a.wav", kUserA, false}, {"b.wav", kUserB, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = path("shared/" + std::string(c.name));
        ownedFile(target, c.owner, 0666, "before");
        EXPECT_EQ(writeAsB(target, "belongs to another user"), c.replaced ? 0 : 1);
        EXPECT_EQ(read(target), c.replaced ? "B's new" : "before");
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(path("shared")), {}), 2);
}

// As sed -i does: root replacing a user's file leaves it that user's, mode and all.
TEST_F(TwoUsersTest, RootReplacingAUsersFileKeepsItsOwnerAndMode) {
    const std::string target = path("b_home/notes.song");
    ownedFile(target, kUserB, 0640, "before");
    std::string error;
    ASSERT_TRUE(writeFileAtomically(target, "after", 5, &error)) << error;
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, kUserB);
    EXPECT_EQ(info.st_gid, kUserB);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(asUser(kUserB, [&] { return read(target) == "after" ? 0 : 1; }), 0);
}

}  // namespace
}  // namespace velmora
