// The three ray-marched scenes at their key moments, rendered small on the headless
// context with the uniforms set directly; the checks are properties of the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "render/shader_sources.h"
#include "stage_harness.h"

namespace velmora {
namespace {

namespace src = shaders;

constexpr int kWidth = 160;
constexpr int kHeight = 90;
// What the music feed sends for a slot with no event yet.
constexpr float kNever = 9.223372e15f;

class SceneTest : public StageTest {
protected:
    Picture intro(float t) {
        Picture picture;
        harness_->draw(program(src::quadVertexShader, src::introSceneShader), kWidth, kHeight,
                       {{"iGlobalTime", {t}}}, {}, &picture);
        return picture;
    }

    // Scene pass, anti-aliasing and post pass, as the show chains them.
    Picture chain(const char* scene, const char* post, UniformValues uniforms) {
        uniforms["resolutionWidth"] = {float(kWidth)};
        uniforms["resolutionHeight"] = {float(kHeight)};
        unsigned scenePicture = harness_->draw(program(src::quadVertexShader, scene), kWidth,
                                               kHeight, uniforms, {}, nullptr);
        unsigned smoothed = harness_->draw(program(src::fxaaVertexShader, src::fxaaShader), kWidth,
                                           kHeight, uniforms, {scenePicture}, nullptr);
        Picture picture;
        harness_->draw(program(src::quadVertexShader, post), kWidth, kHeight, uniforms, {smoothed},
                       &picture);
        return picture;
    }

    Picture corridor(float t) {
        return chain(src::roomSceneShader, src::roomScenePostShader, {{"iGlobalTime", {t}}});
    }

    Picture graveyard(float t, float since11, float total11, float since4a, float since4b) {
        return chain(src::graveSceneShader, src::graveScenePostShader,
                     {{"iGlobalTime", {t}},
                      {"CHANNEL_11_SINCE", {since11}},
                      {"CHANNEL_11_TOTAL", {total11}},
                      {"CHANNEL_4_SINCE", {since4a, since4b}}});
    }
};

// ---- intro ------------------------------------------------------------------

TEST_F(SceneTest, IntroOpensFromBlackLikeAnIris) {
    EXPECT_EQ(intro(0.0f).maxChannel(), 0) << "the picture must be black at t = 0";

    const Picture opening = intro(0.5f);
    // The emblem's light at the centre, the corners still closed by the iris.
    EXPECT_GT(opening.brightness(70, 35, 90, 55), 30.0);
    const int corner = 12;
    EXPECT_LT(opening.brightness(0, 0, corner, corner), 1.0);
    EXPECT_LT(opening.brightness(kWidth - corner, 0, kWidth, corner), 1.0);
    EXPECT_LT(opening.brightness(0, kHeight - corner, corner, kHeight), 1.0);
    EXPECT_LT(opening.brightness(kWidth - corner, kHeight - corner, kWidth, kHeight), 1.0);
}

// Mean row (0 = bottom) of the light in a picture, weighted by brightness.
double lightRow(const Picture& picture) {
    double weight = 0.0, sum = 0.0;
    for (int y = 0; y < picture.height; ++y) {
        const double row = picture.brightness(0, y, picture.width, y + 1);
        weight += row;
        sum += row * y;
    }
    return weight > 0.0 ? sum / weight : -1.0;
}

TEST_F(SceneTest, IntroEmblemIsCentredThenSinksAsTheCameraRises) {
    const double before = lightRow(intro(1.9f));
    EXPECT_NEAR(before, kHeight / 2.0, kHeight * 0.06);
    const double later = lightRow(intro(5.0f));
    EXPECT_LT(later, before - kHeight * 0.15);
    // Shortly before the end the emblem has left the picture: hardly any light remains.
    const Picture end = intro(6.99f);
    EXPECT_LT(end.brightness(0, kHeight / 4, kWidth, kHeight), 1.0);
}

TEST_F(SceneTest, IntroEmblemFillsItsFrameAndStaysInside) {
    // Before t = 2 the eye stands at (-0.5, 0, -3) looking along +z, so the emblem's
    // frame, x -1.2..0 and y -0.55..0.33 in the plane z = 0, maps to these pixels.
    auto column = [](double x) { return (((x + 0.5) / 3.0) / (16.0 / 9.0) + 1.0) / 2.0 * kWidth; };
    auto row = [](double y) { return (y / 3.0 + 1.0) / 2.0 * kHeight; };
    const double left = column(-1.2), right = column(0.0);
    const double bottom = row(-0.55), top = row(0.33);
    const Picture picture = intro(1.9f);
    double minX = kWidth, maxX = -1, minY = kHeight, maxY = -1;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // White-hot stroke cores only; the glow around them may spill over.
            if (picture.at(x, y)[2] < 250) continue;
            minX = std::min(minX, x + 0.5);
            maxX = std::max(maxX, x + 0.5);
            minY = std::min(minY, y + 0.5);
            maxY = std::max(maxY, y + 0.5);
        }
    }
    const double slack = 0.75;
    EXPECT_GE(minX, left - slack);
    EXPECT_LE(maxX, right + slack);
    EXPECT_GE(minY, bottom - slack);
    EXPECT_LE(maxY, top + slack);
    // A mark that uses its frame: strokes reach close to every side of it.
    EXPECT_LE(minX, left + 2.0);
    EXPECT_GE(maxX, right - 2.0);
    EXPECT_LE(minY, bottom + 2.0);
    EXPECT_GE(maxY, top - 2.0);
}

// ---- corridor ---------------------------------------------------------------

TEST_F(SceneTest, CorridorFadesToBlackAtTheTwistAndAfterTheLightsGoOut) {
    for (float t : {15.0f, 40.0f, 41.9f}) {
        EXPECT_LE(corridor(t).maxChannel(), 1) << "t = " << t;
    }
}

TEST_F(SceneTest, CorridorLightsAreGreenBeforeTheTwistAndPinkAfterIt) {
    struct Case {
        float t;
        bool green;
    };
    for (const Case& c : {Case{12.5f, true}, Case{13.5f, true}, Case{14.3f, true},
                          Case{15.7f, false}, Case{17.0f, false}}) {
        const Picture picture = corridor(c.t);
        const double red = picture.mean(0, 0, 0, kWidth, kHeight);
        const double green = picture.mean(1, 0, 0, kWidth, kHeight);
        SCOPED_TRACE("t = " + std::to_string(c.t));
        EXPECT_GT(red + green, 4.0) << "the corridor must be lit";
        if (c.green) {
            EXPECT_GT(green, 2.0 * red);
        } else {
            EXPECT_GT(red, 1.2 * green);
        }
    }
}

// ---- graveyard --------------------------------------------------------------

TEST_F(SceneTest, GraveyardFlashesToBlackBetweenFlightAndWalk) {
    EXPECT_LE(graveyard(22.5f, kNever, 2.0f, kNever, kNever).maxChannel(), 1);
    // Either side of the flash the scene is lit (the flight over the aisle, the walk).
    EXPECT_GT(graveyard(12.0f, kNever, 2.0f, kNever, kNever).brightness(0, 0, kWidth, kHeight),
              10.0);
    EXPECT_GT(graveyard(24.0f, kNever, 2.0f, kNever, kNever).brightness(0, 0, kWidth, kHeight),
              10.0);
}

TEST_F(SceneTest, FlyingCameraLooksDownUntilChannel11TiltsItToTheHorizon) {
    const float t = 14.0f;
    const int topRows = kHeight * 3 / 4;
    // Straight down the ground fills the picture; at the horizon the top is night sky.
    const Picture down = graveyard(t, kNever, 0.0f, kNever, kNever);
    const Picture horizon = graveyard(t, 0.3f, 2.0f, kNever, kNever);
    const Picture tilting = graveyard(t, 0.5f, 1.0f, kNever, kNever);
    const double downTop = down.brightness(0, topRows, kWidth, kHeight);
    const double horizonTop = horizon.brightness(0, topRows, kWidth, kHeight);
    EXPECT_GT(downTop, 10.0);
    EXPECT_LT(horizonTop, 2.0);
    EXPECT_GT(horizon.brightness(0, 0, kWidth, kHeight / 3), 10.0);
    // Half-way through the first note's tilt the lit ground lies in between.
    EXPECT_GT(lightRow(tilting), lightRow(horizon) + kHeight * 0.05);
    EXPECT_LT(lightRow(tilting), lightRow(down) - kHeight * 0.05);
}

TEST_F(SceneTest, BeamsFlashOnTheSideTheirPositionSays) {
    struct Case {
        const char* name;
        float t, since0, since1;
        int side;  // -1 left bright, +1 right bright, 0 both dark
    };
    const double orbit = 55.0;  // the circling beam: sin(55) < 0 puts it at x = -5
    for (const Case& c :
         {Case{"left beam struck", 40.0f, 0.0f, kNever, -1},
          Case{"right beam struck", 40.0f, kNever, 0.0f, +1},
          Case{"both faded out", 40.0f, 0.6f, 0.6f, 0},
          Case{"no event yet", 45.0f, kNever, kNever, 0},
          Case{"circling beam left", float(orbit), kNever, kNever, -1},
          Case{"circling beam right", float(orbit + std::numbers::pi), kNever, kNever, +1}}) {
        SCOPED_TRACE(c.name);
        const Picture picture = graveyard(c.t, kNever, 2.0f, c.since0, c.since1);
        const double left = picture.brightness(0, 0, kWidth / 2, kHeight);
        const double right = picture.brightness(kWidth / 2, 0, kWidth, kHeight);
        if (c.side == 0) {
            EXPECT_LT(std::max(left, right), 3.0);
        } else {
            const double lit = c.side < 0 ? left : right;
            const double dark = c.side < 0 ? right : left;
            EXPECT_GT(lit, 40.0);
            EXPECT_GT(lit, 2.0 * dark);
        }
    }
}

TEST_F(SceneTest, DrumBeamsAreOrangeAndTheCirclingBeamWhite) {
    const Picture drum = graveyard(40.0f, kNever, 2.0f, 0.0f, 0.0f);
    const double red = drum.mean(0, 0, 0, kWidth, kHeight);
    const double blue = drum.mean(2, 0, 0, kWidth, kHeight);
    EXPECT_GT(red, 3.0 * blue);

    const Picture orbit = graveyard(55.0f, kNever, 2.0f, kNever, kNever);
    const double orbitRed = orbit.mean(0, 0, 0, kWidth, kHeight);
    const double orbitBlue = orbit.mean(2, 0, 0, kWidth, kHeight);
    EXPECT_GT(orbitRed, 5.0);
    EXPECT_NEAR(orbitBlue / orbitRed, 1.0, 0.1);
}

}  // namespace
}  // namespace velmora
