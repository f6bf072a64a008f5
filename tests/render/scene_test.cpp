// Scenes: which passes they reach, the order they render in, render targets, cycles.
#include "render/scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "gl_test_support.h"
#include "render/build_error.h"

namespace dudarud {
namespace {

using testing::flatColourStage;
using testing::GlTest;

// Every pass gets the same flat colour, because only the graph's shape matters here. An input must
// be named earlier in the layout, or passes.at throws std::out_of_range.
class SceneTest : public GlTest {
protected:
    // Builds passes by name from (name, input names) in the order given.
    std::map<std::string, std::shared_ptr<Buffer>> graph(
        const std::vector<std::pair<std::string, std::vector<std::string>>>& layout) {
        std::map<std::string, std::shared_ptr<Buffer>> passes;
        for (const auto& [name, inputNames] : layout) {
            std::vector<std::shared_ptr<Buffer>> inputs;
            for (const auto& input : inputNames) inputs.push_back(passes.at(input));
            passes[name] = pass(name, flatColourStage(1, 2, 3), inputs);
        }
        return passes;
    }
};

TEST_F(SceneTest, RendersEveryPassOnceAfterAllOfItsInputs) {
    struct Case {
        const char* label;
        std::vector<std::pair<std::string, std::vector<std::string>>> passes;  // root last
    };
    const Case cases[] = {
        {"chain", {{"scene", {}}, {"fxaa", {"scene"}}, {"post", {"fxaa"}}}},
        {"diamond",
         {{"base", {}}, {"left", {"base"}}, {"right", {"base"}}, {"top", {"left", "right"}}}},
        {"shared input twice", {{"base", {}}, {"top", {"base", "base"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto passes = graph(c.passes);
        // The layout's last entry is taken as the root, so each case lists its root last.
        Scene scene(passes.at(c.passes.back().first), 1000);

        const std::vector<Buffer*> order = scene.renderOrder();
        // Each pass appears once: in the "shared input twice" case, base feeds top twice but the
        // order still holds two entries.
        ASSERT_EQ(order.size(), passes.size());
        auto position = [&](const Buffer* b) {
            // find returns end for a pass that is absent, giving a position equal to order.size().
            // The assertion below catches that.
            return std::find(order.begin(), order.end(), b) - order.begin();
        };
        for (const auto& [name, buffer] : passes) {
            ASSERT_LT(position(buffer.get()), static_cast<long>(order.size())) << name;
            for (const auto& input : buffer->inputs) {
                EXPECT_LT(position(input.get()), position(buffer.get()))
                    << input->name << " must render before " << name;
            }
            // The scene draws its root into the window and every other pass into a target.
            EXPECT_EQ(buffer == scene.root, buffer->fboId == 0) << name;
            // A render target has both a framebuffer and a texture, and the root has neither.
            EXPECT_EQ(buffer->fboId != 0, buffer->textureId != 0) << name;
        }
    }
}

TEST_F(SceneTest, FindsOnlyItsOwnPassesByExactName) {
    auto passes = graph({{"graveScene", {}}, {"graveFxaa", {"graveScene"}}});
    auto other = graph({{"roomScene", {}}});
    Scene scene(passes.at("graveFxaa"), 1000);

    EXPECT_EQ(scene.findBuffer("graveScene"), passes.at("graveScene").get());
    EXPECT_EQ(scene.findBuffer("graveFxaa"), passes.at("graveFxaa").get());
    // roomScene belongs to another graph that this scene's root never reaches.
    EXPECT_EQ(scene.findBuffer("roomScene"), nullptr);
    // Matching is exact: a prefix or a trailing space finds nothing.
    EXPECT_EQ(scene.findBuffer("graveFxa"), nullptr);
    EXPECT_EQ(scene.findBuffer("graveFxaa "), nullptr);
}

TEST_F(SceneTest, RefusesPassesThatFeedEachOtherInACircle) {
    struct Case {
        const char* label;
        const char* root;
        const char* from;  // gets `to` appended to its inputs, closing the circle
        const char* to;
    };
    // With a <- b <- c: "self" gives a itself as an input, "two passes" gives a b as an input, and
    // "behind the root" makes the same a-b loop below root c.
    const Case cases[] = {
        {"self", "b", "a", "a"},
        {"two passes", "b", "a", "b"},
        {"behind the root", "c", "a", "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto passes = graph({{"a", {}}, {"b", {"a"}}, {"c", {"b"}}});
        passes.at(c.from)->inputs.push_back(passes.at(c.to));
        // Building the Scene must detect the circle and throw BuildError rather than loop.
        EXPECT_THROW(Scene(passes.at(c.root), 1000), BuildError);
        // Break the circle so the passes can be freed.
        for (auto& [name, buffer] : passes) buffer->inputs.clear();
    }
}

}  // namespace
}  // namespace dudarud
