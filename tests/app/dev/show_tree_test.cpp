// Where --dev without a DIR finds the show's tree: the tree beside the program
// (an unpacked zip), an installation's own copy, or the source tree a build-tree
// program names; in folders whose names are not ASCII too.
#include "app/dev/show_tree.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace velmora {
namespace {

namespace fs = std::filesystem;

class ShowTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Normal form, so the places the lookup names read as the test writes them.
        root_ = (fs::path(::testing::TempDir()) /
                 ("show_tree_" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                  "_" + std::to_string(::getpid())))
                    .lexically_normal();
        fs::remove_all(root_);
        fs::create_directories(root_ / "prefix" / "bin");
    }
    void TearDown() override { fs::remove_all(root_); }

    std::string bin() const { return (root_ / "prefix" / "bin").string(); }
    void makeTree(const fs::path& dir) const { fs::create_directories(dir / "src" / "shaders"); }
    void writeNote(const std::string& text) const {
        std::ofstream(root_ / "prefix" / "bin" / kSourceTreeNote) << text;
    }

    fs::path root_;
};

// The place a path names, whatever separators it was written with (under Wine a
// test folder from the environment keeps its forward slashes).
fs::path normal(const std::string& utf8Text) {
    return fs::path(std::u8string(utf8Text.begin(), utf8Text.end())).lexically_normal();
}

TEST_F(ShowTreeTest, AnInstallationFindsItsOwnCopyBesideTheExecutable) {
    makeTree(root_ / "prefix" / "share" / "velmora");
    // A build note that also names a tree does not win over the installed copy.
    makeTree(root_ / "source");
    writeNote((root_ / "source").string() + "\n");
    std::string looked;
    EXPECT_EQ(normal(findShowTree(bin(), &looked)), normal((root_ / "prefix" / "share" / "velmora").string()));
}

// UTF-8 text of a path, the program's own form for every path.
std::string utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

TEST_F(ShowTreeTest, FoundInFoldersOfAnyName) {
    struct Case {
        const char8_t* folder;
        bool unpackedZip;  // the tree beside the program, else PREFIX/share/velmora
    };
    const Case cases[] = {
        {u8"kovra-velmora", true},
        {u8"M\u00fasica y m\u00e1s", true},
        {u8"\u97f3\u697d", true},
        {u8"M\u00fasica y m\u00e1s", false},
    };
    for (const Case& c : cases) {
        const fs::path top = root_ / fs::path(c.folder);
        SCOPED_TRACE(utf8(top));
        fs::remove_all(top);
        const fs::path program = c.unpackedZip ? top : top / "bin";
        fs::create_directories(program);
        const fs::path tree = c.unpackedZip ? top : top / "share" / "velmora";
        makeTree(tree);
        std::string looked;
        EXPECT_EQ(normal(findShowTree(utf8(program), &looked)), normal(utf8(tree.lexically_normal())));
    }
}

TEST_F(ShowTreeTest, ABuildTreeProgramReadsTheTreeItsNoteNames) {
    makeTree(root_ / "source");
    writeNote((root_ / "source").string() + "\nanything after the first line is ignored\n");
    std::string looked;
    EXPECT_EQ(normal(findShowTree(bin(), &looked)), normal((root_ / "source").string()));
}

TEST_F(ShowTreeTest, NothingFoundSaysWhereItLooked) {
    struct Case {
        const char* what;
        bool shareWithoutShaders;  // PREFIX/share/velmora exists but holds no src/shaders
        const char* note;          // nullptr: no note
    };
    const Case cases[] = {
        {"no copy and no note", false, nullptr},
        {"a share folder without the stages", true, nullptr},
        {"an empty note", false, ""},
        {"a note naming a folder that is gone", false, "/nonexistent/velmora-tree"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root_ / "prefix");
        fs::create_directories(root_ / "prefix" / "bin");
        if (c.shareWithoutShaders)
            fs::create_directories(root_ / "prefix" / "share" / "velmora" / "data");
        if (c.note != nullptr) writeNote(c.note);
        std::string looked;
        EXPECT_EQ(normal(findShowTree(bin(), &looked)), normal(""));
        EXPECT_NE(looked.find((root_ / "prefix" / "share" / "velmora").string()), std::string::npos)
            << looked;
        if (c.note != nullptr && c.note[0] != '\0') {
            EXPECT_NE(looked.find(c.note), std::string::npos) << looked;
        }
    }
}

TEST(ShowTree, AnUnknownExecutableFolderFindsNothing) {
    std::string looked = "stale";
    EXPECT_EQ(normal(findShowTree("", &looked)), normal(""));
    EXPECT_EQ(looked, "");
}

}  // namespace
}  // namespace velmora
