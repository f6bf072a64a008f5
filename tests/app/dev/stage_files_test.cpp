// Stage files from a tree: include expansion with #line marks, read errors that
// name the file and line, and driver logs turned back into file names.
#include "app/dev/stage_files.h"

#include <gtest/gtest.h>
#include <unistd.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <fstream>
#include <vector>

namespace velmora {
namespace {

namespace fs = std::filesystem;

class StageFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::path(::testing::TempDir()) / ("stage_files_" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "lib");
    }
    void TearDown() override { fs::remove_all(folder_); }

    void write(const std::string& name, const std::string& text) {
        std::ofstream(folder_ / name, std::ios::binary) << text;
    }
    // Joined as the program joins them (on Windows too, where "/" is a separator as well).
    std::string path(const std::string& name) const { return folder_.string() + "/" + name; }

    fs::path folder_;
};

TEST_F(StageFilesTest, IncludesExpandInPlaceWithLineMarksBackToEachFile) {
    write("scene.glsl", "#version 430\n#include \"lib/common.glsl\"\nvoid main() {}\n");
    write("lib/common.glsl", "// shared\n  #include \"noise.glsl\"\nfloat f() { return 1.0; }\n");
    write("lib/noise.glsl", "float n() { return 0.5; }\n");
    StageFiles files(folder_.string());
    std::string error;
    const auto stage = files.load("scene.glsl", &error);
    ASSERT_TRUE(stage) << error;
    EXPECT_EQ(stage->text,
              "#version 430\n"
              "#line 1 1\n"
              "// shared\n"
              "#line 1 2\n"
              "float n() { return 0.5; }\n"
              "#line 3 1\n"
              "float f() { return 1.0; }\n"
              "#line 3 0\n"
              "void main() {}\n");
    EXPECT_EQ(stage->files, (std::vector<std::string>{path("scene.glsl"), path("lib/common.glsl"),
                                                      path("lib/noise.glsl")}));
}

TEST_F(StageFilesTest, ReadErrorsNameTheIncludingFileAndLine) {
    write("scene.glsl", "#version 430\n\n#include \"lib/missing.glsl\"\n");
    write("loop.glsl", "#include \"loop.glsl\"\n");
    StageFiles files(folder_.string());
    std::string error;
    std::vector<std::string> tried;
    EXPECT_FALSE(files.load("scene.glsl", &error, &tried));
    // Named within the shader folder, so that a title cut short keeps the name.
    EXPECT_EQ(error, "scene.glsl:3: lib/missing.glsl: no such file");
    // The missing file is among those to watch for.
    EXPECT_EQ(tried, (std::vector<std::string>{path("scene.glsl"), path("lib/missing.glsl")}));
    EXPECT_FALSE(files.load("loop.glsl", &error));
    EXPECT_NE(error.find("includes nest too deep"), std::string::npos) << error;
    EXPECT_FALSE(files.load("absent.glsl", &error));
    EXPECT_EQ(error, "absent.glsl: no such file");
}

// Only regular files are read: a pipe nobody writes to would block the show,
// and a folder would read as an empty stage.
TEST_F(StageFilesTest, AnythingButARegularFileIsRefusedWithoutReading) {
    fs::create_directories(folder_ / "folder.glsl");
    struct Case {
        const char* stage;
        const char* said;
    };
    std::vector<Case> cases = {{"folder.glsl", "folder.glsl: is a folder, not a file"}};
#ifndef _WIN32
    // A named pipe; Windows has none in its file system.
    ASSERT_EQ(::mkfifo(path("pipe.glsl").c_str(), 0600), 0);
    write("by_pipe.glsl", "#version 430\n#include \"pipe.glsl\"\n");
    cases.push_back({"by_pipe.glsl", "by_pipe.glsl:2: pipe.glsl: is not a regular file"});
    cases.push_back({"pipe.glsl", "pipe.glsl: is not a regular file"});
#endif
    StageFiles files(folder_.string());
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(files.load(c.stage, &error));
        EXPECT_EQ(error, c.said);
    }
}

TEST(StageLog, SourceNumbersBecomeFileNames) {
    const std::vector<std::string> files = {"/tree/src/shaders/room_scene.glsl",
                                            "/tree/src/shaders/common.glsl"};
    struct Case {
        const char* log;
        const char* named;
    };
    const Case cases[] = {
        {"0:27(56): error: syntax error, unexpected ','\n",
         "room_scene.glsl:27(56): error: syntax error, unexpected ','\n"},
        {"1:5(1): error: `x' undeclared\n0:9(2): warning: unused\n",
         "common.glsl:5(1): error: `x' undeclared\nroom_scene.glsl:9(2): warning: unused\n"},
        {"1(12) : error C0000: syntax error\n", "common.glsl:12 : error C0000: syntax error\n"},
        // A number with no such file, and lines without a place, stay as they are.
        {"7:3(1): error: odd\nerror: linking failed\n",
         "7:3(1): error: odd\nerror: linking failed\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(nameFilesInLog(c.log, files), c.named);
}

}  // namespace
}  // namespace velmora
