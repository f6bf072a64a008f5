// One include rule for the build and the authoring mode: the build's embedding
// script and --dev's reader give the same text, on the show's own stage files
// and on the directives a person might write.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/dev/stage_files.h"
#include "render/shader_sources.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// The tree's stage files, read the way the build reads them, must equal the strings compiled into
// the program byte for byte, so a change to the include rule on either side fails here.
TEST(StageIncludes, TheBuiltShowsStagesAreWhatDevReadsFromTheTree) {
    // The source root comes from the environment; if it is unset the test fails rather than skips.
    const char* source = std::getenv("VELMORA_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const StageFiles files(std::string(source) + "/src/shaders");
    struct Stage {
        const char* file;
        const char* embedded;
    };
    const Stage stages[] = {
        {"quad_vertex.glsl", shaders::quadVertexShader},
        {"fxaa_vertex.glsl", shaders::fxaaVertexShader},
        {"intro_scene.glsl", shaders::introSceneShader},
        {"room_scene.glsl", shaders::roomSceneShader},
        {"grave_scene.glsl", shaders::graveSceneShader},
        {"fxaa.glsl", shaders::fxaaShader},
        {"room_scene_post.glsl", shaders::roomScenePostShader},
        {"grave_scene_post.glsl", shaders::graveScenePostShader},
    };
    for (const Stage& stage : stages) {
        std::string error;
        // No list of tried files is wanted here, and the last argument false must leave out
        // whatever the default read adds, such as the #line marks the stage-file test expects, or
        // the exact comparison below could not hold.
        const auto read = files.load(stage.file, &error, nullptr, false);
        ASSERT_TRUE(read) << error;
        EXPECT_EQ(read->text, stage.embedded) << stage.file;
    }
}

class StageIncludesScript : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps concurrent test processes apart, and remove_all clears anything a
        // crashed earlier run left behind.
        folder_ = fs::path(::testing::TempDir()) / ("stage_includes_" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "lib");
    }
    void TearDown() override { fs::remove_all(folder_); }

    void write(const std::string& name, const std::string& text) {
        // Binary mode writes the case text exactly as given, so the CRLF and lone carriage-return
        // cases reach both readers unchanged.
        std::ofstream(folder_ / name, std::ios::binary) << text;
    }
    // What the build embeds for the stage: the body of the generated array.
    std::string built(const std::string& stage) {
        const std::string out = (folder_ / "embedded.cpp").string();
        // CMake runs the embedding script in script mode; every path is single-quoted for the
        // shell, and its output is discarded.
        const std::string command = std::string("'") + VELMORA_CMAKE_COMMAND + "' -DIN='" +
                                    (folder_ / stage).string() + "' -DOUT='" + out +
                                    "' -DNAME=stage -DNAMESPACE=test -P '" + VELMORA_EMBED_SCRIPT +
                                    "' >/dev/null 2>&1";
        // The marker string matches no expected text, so a refusal shows up as a readable
        // mismatch.
        if (std::system(command.c_str()) != 0) return "(the build refused it)";
        std::ifstream in(out, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const std::string generated = text.str();
        const std::string open = "R\"velmora(";
        // The body lies between the first opening of the raw string and the last closing, which is
        // exactly the embedded text.
        const size_t begin = generated.find(open) + open.size();
        return generated.substr(begin, generated.rfind(")velmora\"") - begin);
    }
    std::string read(const std::string& stage) {
        std::string error;
        // A fresh reader on each call, and a refusal returns its error, so a failing case shows
        // why the reader gave up.
        const auto text = StageFiles(folder_.string()).load(stage, &error, nullptr, false);
        return text ? text->text : "(refused: " + error + ")";
    }

    fs::path folder_;
};

TEST_F(StageIncludesScript, BuildAndDevExpandEveryFormOfDirectiveAlike) {
    // Its expected expansion ends in a newline, so both readers must supply one at the end of an
    // included file.
    write("lib/a.glsl", "float a() { return 1.0; }");  // no newline at its end
    write("lib/b.glsl", "#include \"a.glsl\"\nfloat b() { return a(); }\n");
    write("lib/crlf.glsl", "float c() {\r\n  return 2.0;\r\n}\r\n");
    struct Case {
        const char* name;
        const char* text;
        const char* expanded;
    };
    const Case cases[] = {
        {"plain and nested", "#version 430\n#include \"lib/b.glsl\"\nvoid main() {}\n",
         "#version 430\nfloat a() { return 1.0; }\nfloat b() { return a(); }\nvoid main() {}\n"},
        {"in a comment: left as it is", "// #include \"lib/a.glsl\"\nx\n",
         "// #include \"lib/a.glsl\"\nx\n"},
        {"after code: left as it is", "int i; #include \"lib/a.glsl\"\n",
         "int i; #include \"lib/a.glsl\"\n"},
        {"the same file twice, each line its own",
         "#include \"lib/a.glsl\"\n\n#include \"lib/a.glsl\"",
         "float a() { return 1.0; }\n\nfloat a() { return 1.0; }\n"},
        // CRLF lines end in a newline alone; a carriage return elsewhere stays.
        {"indented, blanks after, CRLF files", "  \t#include \"lib/crlf.glsl\"  \r\nend\rx\r\n",
         "float c() {\n  return 2.0;\n}\nend\rx\n"},
        {"two in a row", "#include \"lib/a.glsl\"\n#include \"lib/a.glsl\"\n",
         "float a() { return 1.0; }\nfloat a() { return 1.0; }\n"},
    };
    // Every case overwrites the one stage.glsl, and both the dev reader and the build must give
    // the same expected text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write("stage.glsl", c.text);
        EXPECT_EQ(read("stage.glsl"), c.expanded);
        EXPECT_EQ(built("stage.glsl"), c.expanded);
    }
}

}  // namespace
}  // namespace velmora
