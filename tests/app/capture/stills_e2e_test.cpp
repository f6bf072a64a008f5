// The README's stills are what --frame draws: each one listed in docs/stills.txt
// is rendered again at its show time and compared with the committed picture, so
// a change to the scenes or their sync cannot leave an outdated still behind
// (scripts/make-stills renders them anew).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "executable_fixture.h"
#include "png_read.h"

namespace velmora::testing {
namespace {

namespace fs = std::filesystem;

// Share of colour values that differ by more than a rounding step; another
// driver's last-bit differences stay below the limit, a moved picture does not.
double differingShare(const PngPicture& a, const PngPicture& b) {
    size_t differing = 0;
    for (size_t i = 0; i < a.rgb.size(); ++i) {
        if (std::abs(int(a.rgb[i]) - int(b.rgb[i])) > 2) ++differing;
    }
    return double(differing) / double(a.rgb.size());
}

using Stills = ExecutableTest;

TEST_F(Stills, EveryStillIsWhatFrameDraws) {
    const fs::path docs = fs::path(std::getenv("VELMORA_SOURCE_DIR")) / "docs";
    std::ifstream list(docs / "stills.txt");
    ASSERT_TRUE(list) << docs / "stills.txt";
    std::string line;
    int stills = 0;
    while (std::getline(list, line)) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string seconds, name;
        if (!(words >> seconds >> name)) continue;
        ++stills;
        SCOPED_TRACE(name + " at " + seconds + " s");
        const std::string drawn = path("drawn.png");
        ASSERT_EQ(run("--frame " + seconds + " --size 640x360 --out '" + drawn + "'"), 0)
            << read("stderr");
        const PngPicture committed = readPng((docs / name).string());
        const PngPicture fresh = readPng(drawn);
        ASSERT_TRUE(committed.ok && fresh.ok);
        ASSERT_EQ(committed.width, fresh.width);
        ASSERT_EQ(committed.height, fresh.height);
        EXPECT_LT(differingShare(committed, fresh), 0.001)
            << "docs/" << name << " is outdated: run scripts/make-stills";
    }
    EXPECT_GT(stills, 0) << "docs/stills.txt lists no still";
}

}  // namespace
}  // namespace velmora::testing
