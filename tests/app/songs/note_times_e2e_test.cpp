// Note times do not depend on how finely a song counts its ticks: the show's
// song written at other divisions (every tick and the division scaled alike)
// sounds the same, so --events must give the same times. A grid that assumed
// 128 ticks per quarter moved them by hundreds of milliseconds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "executable_fixture.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

class NoteTimesExecutable : public testing::ExecutableTest {};

// The source with every tick (event and tempo times, the length and the
// division) multiplied by factor.
std::string retimed(const std::string& source, uint32_t factor) {
    std::istringstream in(source);
    std::ostringstream out;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string keyword, tick, rest;
        words >> keyword >> tick;
        std::getline(words, rest);
        const bool timed = keyword == "note" || keyword == "program" || keyword == "controller" ||
                           keyword == "bend" || keyword == "tempo" || keyword == "length" ||
                           keyword == "ticks_per_quarter";
        if (timed) {
            line = "  " + keyword + ' ' + std::to_string(std::stoul(tick) * factor) + rest;
        }
        out << line << '\n';
    }
    return out.str();
}

TEST_F(NoteTimesExecutable, TheShowsSongAtOtherDivisionsKeepsItsEventTimes) {
    const fs::path songc = fs::path(std::getenv("VELMORA_BINARY_DIR")) / "tools" / "velmora-songc";
    ASSERT_EQ(run("--events"), 0) << read("stderr");
    const std::string original = read("stdout");
    // The first kick is at tick 2432, frame 311295: 7058.8 ms.
    EXPECT_NE(original.find("\n4,36,100,7058\n"), std::string::npos);
    ASSERT_EQ(run("--export-song '" + path("show.bin") + "'"), 0) << read("stderr");
    ASSERT_EQ(
        runProgram(songc, "--decompile '" + path("show.bin") + "' -o '" + path("show.song") + "'"),
        0)
        << read("stderr");
    const std::string source = read("show.song");
    for (const uint32_t factor : {3u, 15u}) {  // 384 and 1920 ticks per quarter
        SCOPED_TRACE(factor);
        write("retimed.song", retimed(source, factor));
        ASSERT_EQ(run("--song '" + path("retimed.song") + "' --events"), 0) << read("stderr");
        EXPECT_EQ(read("stdout"), original);
    }
}

}  // namespace
}  // namespace velmora
