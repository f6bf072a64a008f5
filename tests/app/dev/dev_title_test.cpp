// The authoring title: each state shows, and a long error is cut to one short line.
#include "app/dev/dev_title.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(DevTitle, ShowsTimeSceneRateAndTheStatesThatApply) {
    DevStatus status;
    status.showMs = 17250;
    status.scene = 1;
    status.sceneMs = 10250;
    status.fps = 23.6;
    EXPECT_EQ(devTitle(status), "Kovra - Velmora | 17.250 s | graveyard 10.250 s | 24 fps");

    status.paused = true;
    status.loop = Transport::Loop{12005, 16005};
    status.problem = "room_scene.glsl:27(56): error: syntax error\nsecond line";
    EXPECT_EQ(devTitle(status),
              "Kovra - Velmora | 17.250 s | graveyard 10.250 s | 24 fps | paused | loop "
              "12.005-16.005 | room_scene.glsl:27(56): error: syntax error");

    status.problem = std::string(200, 'x');
    const std::string title = devTitle(status);
    EXPECT_EQ(title.substr(title.size() - kMaxProblem), std::string(kMaxProblem - 3, 'x') + "...");
}

}  // namespace
}  // namespace velmora
