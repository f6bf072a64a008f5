// The show's passes and scenes as buildShow lays them out.
#include "render/show.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gl_test_support.h"
#include "render/build_error.h"

namespace dudarud {
namespace {

using testing::GlTest;

class ShowTest : public GlTest {};

TEST_F(ShowTest, BuildsThreeScenesOfSevenPassesWithTheirInputs) {
    // buildShow fills the fixture's sequence with the three scenes, each sized to the 16x8 test
    // context.
    buildShow(*sequence_, kWidth, kHeight);

    struct Expected {
        const char* root;
        int64_t durationMs;
        std::vector<std::pair<const char*, const char*>> passes;  // name, its input or ""
    };
    const Expected expected[] = {
        {"introScene", 7000, {{"introScene", ""}}},
        {"graveScenePost",
         62500,
         {{"graveScene", ""}, {"graveFxaa", "graveScene"}, {"graveScenePost", "graveFxaa"}}},
        {"roomScenePost",
         42000,
         {{"roomScene", ""}, {"roomFxaa", "roomScene"}, {"roomScenePost", "roomFxaa"}}},
    };
    ASSERT_EQ(sequence_->scenes.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].root);
        const Scene& scene = sequence_->scenes[i];
        EXPECT_EQ(scene.root->name, expected[i].root);
        EXPECT_EQ(scene.durationMs, expected[i].durationMs);
        // The count of reachable passes must equal the list, so a scene cannot reach a pass from
        // another chain.
        EXPECT_EQ(scene.collectBuffers().size(), expected[i].passes.size());
        for (const auto& [name, input] : expected[i].passes) {
            const Buffer* buffer = scene.findBuffer(name);
            ASSERT_NE(buffer, nullptr) << name;
            EXPECT_EQ(buffer->width, kWidth);
            EXPECT_EQ(buffer->height, kHeight);
            // An empty input name marks a pass with no inputs.
            if (*input == '\0') {
                EXPECT_TRUE(buffer->inputs.empty()) << name;
            } else {
                ASSERT_EQ(buffer->inputs.size(), 1u) << name;
                EXPECT_EQ(buffer->inputs[0]->name, input) << name;
            }
            // Only the root draws to the window. Every other pass in the chain has its own
            // framebuffer.
            EXPECT_EQ(buffer->fboId == 0, buffer == scene.root.get()) << name;
        }
    }
    // Each chain is its own: the graveyard's anti-aliasing pass is not the corridor's.
    EXPECT_NE(sequence_->scenes[1].findBuffer("graveFxaa"), nullptr);
    // The corridor scene has its own anti-aliasing pass, so it finds no graveyard pass.
    EXPECT_EQ(sequence_->scenes[2].findBuffer("graveFxaa"), nullptr);
    EXPECT_EQ(sequence_->scenes[0].findBuffer("roomScene"), nullptr);
}

TEST_F(ShowTest, AChosenSceneIsBuiltAloneAndTheOthersKeepTheirPlaceEmpty) {
    struct Case {
        SceneChoice which;
        size_t passes[3];  // per scene
    };
    // Bit i selects scene i, with 0 for the intro, 1 for the graveyard and 2 for the corridor.
    // 0b101 builds the intro's single pass and the corridor's three. to_string prints the
    // corridor's bit first.
    const Case cases[] = {
        {SceneChoice(0b010), {0, 3, 0}},
        {SceneChoice(0b101), {1, 0, 3}},
        {SceneChoice(), {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.which.to_string());
        buildShowScenes(*sequence_, kWidth, kHeight, c.which);
        ASSERT_EQ(sequence_->scenes.size(), 3u);
        // Scenes that are left out keep their durations, so the later spans do not shift.
        const int64_t durations[] = {kIntroDurationMs, kGraveDurationMs, kRoomDurationMs};
        for (size_t i = 0; i < 3; ++i) {
            const Scene& scene = sequence_->scenes[i];
            EXPECT_EQ(scene.built(), c.which[i]) << i;
            EXPECT_EQ(scene.durationMs, durations[i]) << i;
            EXPECT_EQ(scene.collectBuffers().size(), c.passes[i]) << i;
        }
        // A scene left out draws nothing, and the clock still runs over its span.
        setElapsedNs(40'000'000'000);
        EXPECT_EQ(sequence_->currentSceneIndex(), 1);
        EXPECT_FALSE(sequence_->render());
        if (!c.which[1]) {
            // With no graveyard passes, the window stays transparent black: every byte is zero.
            EXPECT_EQ(windowPixels(), std::vector<uint8_t>(kWidth * kHeight * 4));
        }
    }
}

TEST(ShowSpans, TheScenesShownInAStretchOfShowTime) {
    struct Case {
        int64_t fromMs, toMs;
        int sceneAtFrom;
        const char* shown;  // corridor, graveyard, intro
    };
    // The stretch runs from fromMs up to but not including toMs. So 6999 to 7000 shows only the
    // intro, 500 to 500 shows none, and times before 0 or from 111500 on have no scene (-1).
    const Case cases[] = {
        {0, 1, 0, "001"},       {6999, 7000, 0, "001"},     {7000, 7001, 1, "010"},
        {6999, 7001, 0, "011"}, {69499, 69500, 1, "010"},   {69500, 69501, 2, "100"},
        {0, 111500, 0, "111"},  {111499, 111500, 2, "100"}, {111500, 111501, -1, "000"},
        {-5, 0, -1, "000"},     {-5, 1, -1, "001"},         {500, 500, 0, "000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fromMs) + " to " + std::to_string(c.toMs));
        EXPECT_EQ(sceneShownAt(c.fromMs), c.sceneAtFrom);
        EXPECT_EQ(scenesShownBetween(c.fromMs, c.toMs).to_string(), c.shown);
    }
}

TEST_F(ShowTest, BuildingAgainReplacesTheScenes) {
    buildShow(*sequence_, kWidth, kHeight);
    const Buffer* firstIntro = sequence_->scenes[0].root.get();
    // Building again must replace the scenes rather than append to them: still three scenes, with
    // a new intro root.
    buildShow(*sequence_, kWidth, kHeight);
    ASSERT_EQ(sequence_->scenes.size(), 3u);
    EXPECT_EQ(sequence_->scenes[0].root->name, "introScene");
    EXPECT_NE(sequence_->scenes[0].root.get(), firstIntro);
}

TEST_F(ShowTest, EveryPassIsBuiltFromTheStageFilesItsRowNames) {
    // Each stage file the show names has an embedded copy.
    for (const PassStages& stages : kShowPasses) {
        EXPECT_FALSE(embeddedStage(stages.vertexFile).empty()) << stages.vertexFile;
        EXPECT_FALSE(embeddedStage(stages.fragmentFile).empty()) << stages.fragmentFile;
    }
    // An unknown file name gives an empty string rather than throwing.
    EXPECT_TRUE(embeddedStage("no_such_stage.glsl").empty());

    // A source whose one file is broken fails the first pass that uses it.
    struct Case {
        const char* brokenFile;
        const char* failingPass;
        const char* stage;
    };
    // fxaa.glsl breaks roomFxaa rather than graveFxaa, so the corridor's anti-aliasing pass is
    // built before the graveyard's.
    const Case cases[] = {
        {"room_scene.glsl", "roomScene", "fragment shader"},
        {"fxaa.glsl", "roomFxaa", "fragment shader"},
        {"fxaa_vertex.glsl", "roomFxaa", "vertex shader"},
        {"grave_scene_post.glsl", "graveScenePost", "fragment shader"},
        {"intro_scene.glsl", "introScene", "fragment shader"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.brokenFile);
        // The source returns broken text for the one named file and the embedded copy for every
        // other file.
        const StageSource source = [&](std::string_view file) {
            return file == c.brokenFile ? std::string("#version 430\nnot glsl\n")
                                        : embeddedStage(file);
        };
        try {
            buildShowFrom(*sequence_, kWidth, kHeight, source);
            // This is reached only when the whole show built despite the broken file.
            ADD_FAILURE() << "built without complaint";
        } catch (const BuildError& error) {
            EXPECT_EQ(error.passName, c.failingPass);
            EXPECT_EQ(error.stage, c.stage);
        }
    }
}

}  // namespace
}  // namespace dudarud
