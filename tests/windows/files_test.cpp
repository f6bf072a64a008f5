// The Windows file layer under Wine: atomic replacement, the checks of targets
// and inputs, and paths outside the ANSI code page, which only the wide
// functions reach.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/file_info.h"
#include "platform/input_file.h"
#include "platform/output_file.h"
#include "platform/windows/wide_text.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test; its name has characters no ANSI code page holds.
class WindowsFiles : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  (L"velmora-\u00e9\u4e2d\u0436-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                   widen(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(folder_ / L"locked.bin", fs::perms::owner_write, fs::perm_options::add,
                        ignored);
        fs::remove_all(folder_, ignored);
    }
    // The UTF-8 text of a path in the folder.
    std::string path(const std::wstring& name) const { return narrow((folder_ / name).wstring()); }
    std::string contents(const std::wstring& name) const {
        std::ifstream in(folder_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    int entries() const {
        return static_cast<int>(std::distance(fs::directory_iterator(folder_), {}));
    }
    fs::path folder_;
};

TEST_F(WindowsFiles, CommitReplacesTheTargetAndLeavesNothingElse) {
    { std::ofstream(folder_ / L"out\u00e9.bin", std::ios::binary) << "old contents"; }
    std::string error;
    auto out = OutputFile::open(path(L"out\u00e9.bin"), &error);
    ASSERT_TRUE(out) << error;
    ASSERT_TRUE(out->write("new", 3, &error)) << error;
    // Until the commit the target is what it was, and the bytes wait beside it in
    // a hidden file.
    EXPECT_EQ(contents(L"out\u00e9.bin"), "old contents");
    EXPECT_EQ(entries(), 2);
    EXPECT_NE(GetFileAttributesW(widen(out->tempPath()).c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    ASSERT_TRUE(out->commit(&error)) << error;
    EXPECT_EQ(contents(L"out\u00e9.bin"), "new");
    EXPECT_EQ(entries(), 1);
    // The file in place is not hidden.
    const DWORD attributes = GetFileAttributesW((folder_ / L"out\u00e9.bin").c_str());
    EXPECT_EQ(attributes & FILE_ATTRIBUTE_HIDDEN, 0u);
}

// A writer given the temporary file by name opens it as the C library's "wb"
// does, which Windows refuses on a hidden file (Wine does not, and shows every
// file whose name starts with a dot as hidden, so only the open is checked here).
TEST_F(WindowsFiles, AnExternalWriterCanTruncateTheTemporaryFile) {
    std::string error;
    auto out = OutputFile::open(path(L"video.mkv"), &error);
    ASSERT_TRUE(out) << error;
    const std::wstring temporary = widen(out->pathForWriter());
    std::FILE* writer = _wfopen(temporary.c_str(), L"wb");
    ASSERT_NE(writer, nullptr);
    std::fputs("encoded", writer);
    std::fclose(writer);
    ASSERT_TRUE(out->commit(&error)) << error;
    EXPECT_EQ(contents(L"video.mkv"), "encoded");
}

// A killed run's hidden file for the same target goes when the target is written
// again; one still open, one recent or another target's stays.
TEST_F(WindowsFiles, StaleTemporariesOfTheSameTargetGo) {
    struct Entry {
        std::wstring name;
        bool old;
        bool gone;
    };
    const Entry cases[] = {
        {L".song.bin-k3x9qa.bin", true, true},   {L".song.bin-k3x9qb.bin", false, false},
        {L".song.bin-k3x9qc.bin", true, false},  // held open below
        {L".other.bin-k3x9qa.bin", true, false}, {L"song.bin-k3x9qd.bin", true, false},
    };
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(2);
    for (const Entry& e : cases) {
        { std::ofstream(folder_ / e.name, std::ios::binary) << "left"; }
        if (e.old) fs::last_write_time(folder_ / e.name, longAgo);
    }
    // As a running writer holds its file.
    HANDLE held = CreateFileW((folder_ / L".song.bin-k3x9qc.bin").c_str(), GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::string error;
    ASSERT_TRUE(writeFileAtomically(path(L"song.bin"), "new", 3, &error)) << error;
    CloseHandle(held);
    for (const Entry& e : cases) {
        EXPECT_EQ(fs::exists(folder_ / e.name), !e.gone) << narrow(e.name);
    }
    EXPECT_EQ(contents(L"song.bin"), "new");
}

// Names Windows keeps for devices, and a colon that is no drive's, are refused
// before any work (they would fail only at the final rename).
TEST_F(WindowsFiles, NamesWindowsKeepsAreRefusedBeforeAnyByte) {
    struct Case {
        std::string target;
        std::string says;
    };
    const std::string device = "keeps for a device";
    const Case cases[] = {
        {path(L"con.wav"), device},
        {path(L"nul"), device},
        {path(L"LPT1"), device},
        {path(L"con.mkv"), device},
        {path(L"Aux"), device},
        {path(L"prn.png"), device},
        {path(L"com1"), device},
        {path(L"com9.tar.gz"), device},
        {narrow(folder_.wstring()) + "\\a:b.wav", "colon"},
        // Drive A:'s current folder, where no colon in a name was meant.
        {"a:b.wav", "current folder of drive a:"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(OutputFile::open(c.target, &error)) << c.target;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.target << ": " << error;
    }
    EXPECT_EQ(entries(), 0);
    // Names that only look alike are files, and a drive's colon is fine.
    std::string error;
    EXPECT_TRUE(writeFileAtomically(path(L"console.wav"), "x", 1, &error)) << error;
    EXPECT_TRUE(writeFileAtomically(path(L"com10"), "x", 1, &error)) << error;
    EXPECT_EQ(entries(), 2);
}

TEST_F(WindowsFiles, AnOutputGivenUpLeavesTheTargetAndNoTemporaryFile) {
    { std::ofstream(folder_ / L"keep.bin", std::ios::binary) << "kept"; }
    std::string error;
    {
        auto out = OutputFile::open(path(L"keep.bin"), &error);
        ASSERT_TRUE(out) << error;
        ASSERT_TRUE(out->write("lost", 4, &error)) << error;
        std::FILE* stream = out->stream();
        ASSERT_NE(stream, nullptr);
        std::fputs(" and more", stream);
    }
    EXPECT_EQ(contents(L"keep.bin"), "kept");
    EXPECT_EQ(entries(), 1);
}

TEST_F(WindowsFiles, TargetsThatCannotBeWrittenAreRefusedBeforeAnyByte) {
    fs::create_directory(folder_ / L"sub");
    { std::ofstream(folder_ / L"locked.bin", std::ios::binary) << "x"; }
    SetFileAttributesW((folder_ / L"locked.bin").c_str(), FILE_ATTRIBUTE_READONLY);
    struct Case {
        std::string target;
        std::string says;
    };
    const Case cases[] = {
        {"", "empty"},
        {path(L"sub"), "it is a folder"},
        {path(L"locked.bin"), "read-only"},
        {path(L"missing\\out.bin"), "does not exist"},
        {path(L"locked.bin\\out.bin"), "not a folder"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(OutputFile::open(c.target, &error)) << c.target;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.target << ": " << error;
    }
    EXPECT_EQ(entries(), 2);
}

TEST_F(WindowsFiles, InputsAreReadWholeOnlyWhenRegularAndSmallEnough) {
    { std::ofstream(folder_ / L"song\u4e2d.song", std::ios::binary) << "twelve bytes"; }
    fs::create_directory(folder_ / L"folder.song");
    std::string error;
    const auto bytes = readInputFile(path(L"song\u4e2d.song"), 100, "song file", error);
    ASSERT_TRUE(bytes) << error;
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "twelve bytes");

    struct Case {
        std::string path;
        uint64_t limit;
        std::string says;
    };
    const Case cases[] = {
        {path(L"folder.song"), 100, "is a directory"},
        {path(L"song\u4e2d.song"), 11, "holds 12 bytes"},
        {path(L"absent.song"), 100, "cannot be opened"},
        {"NUL", 100, "not a regular file"},
    };
    for (const Case& c : cases) {
        error.clear();
        EXPECT_FALSE(readInputFile(c.path, c.limit, "song file", error)) << c.path;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.path << ": " << error;
    }
}

TEST_F(WindowsFiles, FileInfoTellsFoldersFilesAndSizes) {
    { std::ofstream(folder_ / L"five\u0436.txt", std::ios::binary) << "12345"; }
    const FileInfo file = fileInfo(path(L"five\u0436.txt"));
    EXPECT_TRUE(file.exists && file.isRegular && !file.isDirectory);
    EXPECT_EQ(file.size, 5);
    // Modification times are wall-clock nanoseconds since 1970: within a day of now.
    const int64_t nowNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
    EXPECT_LT(std::llabs(file.modifiedNs - nowNs), int64_t{86'400} * 1'000'000'000);
    const FileInfo folder = fileInfo(narrow(folder_.wstring()));
    EXPECT_TRUE(folder.exists && folder.isDirectory && !folder.isRegular);
    EXPECT_FALSE(fileInfo(path(L"absent")).exists);
}

}  // namespace
}  // namespace velmora
