// The per-frame feed: which pass receives which value.
#include "render/uniform_feed.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "gl_test_support.h"
#include "render/show.h"

namespace dudarud {
namespace {

using testing::GlTest;

// The stored value of a uniform, or nothing when the pass holds none of that name.
std::vector<float> stored(const Buffer& buffer, const std::string& name) {
    // Looks the name up in buffer.uniforms and unwraps it: a Uniform1f comes back as a one-element
    // vector and a Uniform1fv as its whole array. A missing name and a uniform of any other kind
    // both give an empty vector, so the tables below use an empty value to mean "not stored".
    auto it = buffer.uniforms.find(name);
    if (it == buffer.uniforms.end()) return {};
    if (auto* one = dynamic_cast<const Uniform1f*>(it->second.get())) return {one->value};
    if (auto* many = dynamic_cast<const Uniform1fv*>(it->second.get())) return many->values;
    return {};
}

TEST(UniformFeedConversions, MillisecondsAndCountsBecomeFloats) {
    // seconds turns milliseconds into float seconds by dividing by 1000, keeping the sign: 2500
    // gives 2.5, and 1 and -1 give exactly ±1/1000.
    EXPECT_EQ(seconds(2500), 2.5f);
    EXPECT_EQ(seconds(1), 1.0f / 1000.0f);
    EXPECT_EQ(seconds(-1), -1.0f / 1000.0f);
    // No event: the largest int64 reads as a time far in the past or future.
    EXPECT_FLOAT_EQ(seconds(std::numeric_limits<int64_t>::max()), 9.223372e15f);
    EXPECT_EQ(floatOf(800), 800.0f);
    // 16777217 is 2^24 + 1, which a float cannot hold, so floatOf rounds it to the neighbouring
    // 16777216.
    EXPECT_EQ(floatOf(16777217), 16777216.0f);  // nearest float
}

class UniformFeedTest : public GlTest {
protected:
    // The base SetUp runs first; buildShow then fills the base fixture's sequence_ at kWidth x
    // kHeight, so each test here starts from a built show.
    void SetUp() override {
        GlTest::SetUp();
        buildShow(*sequence_, kWidth, kHeight);
    }
    // Looks a pass up by name within one scene; scene indexes sequence_->scenes, and the name is
    // streamed with the failure so a missing pass is identified.
    const Buffer& find(size_t scene, const char* name) {
        const Buffer* buffer = sequence_->scenes[scene].findBuffer(name);
        EXPECT_NE(buffer, nullptr) << name;
        return *buffer;
    }
};

TEST_F(UniformFeedTest, SizeAndSceneTimeReachTheirPassesOnly) {
    // 800 x 600 and 2500 ms, so resolution passes expect 800 and 600 and time passes expect 2500 /
    // 1000 = 2.5.
    feedUniforms(*sequence_, 800, 600, 2500);

    struct Row {
        size_t scene;
        const char* pass;
        const char* uniform;
        std::vector<float> value;  // empty: must not be stored
    };
    // The rows check both ways: resolution reaches only the fxaa passes, iGlobalTime only the
    // scene and post passes, and with no sync argument none of the CHANNEL_ uniforms is stored.
    const Row rows[] = {
        {1, "graveFxaa", "resolutionWidth", {800.0f}},
        {1, "graveFxaa", "resolutionHeight", {600.0f}},
        {2, "roomFxaa", "resolutionWidth", {800.0f}},
        {2, "roomFxaa", "resolutionHeight", {600.0f}},
        {0, "introScene", "iGlobalTime", {2.5f}},
        {1, "graveScene", "iGlobalTime", {2.5f}},
        {1, "graveScenePost", "iGlobalTime", {2.5f}},
        {2, "roomScene", "iGlobalTime", {2.5f}},
        {2, "roomScenePost", "iGlobalTime", {2.5f}},
        {1, "graveFxaa", "iGlobalTime", {}},
        {2, "roomFxaa", "iGlobalTime", {}},
        {0, "introScene", "resolutionWidth", {}},
        {1, "graveScenePost", "CHANNEL_4_TO", {}},
        {1, "graveScene", "CHANNEL_4_SINCE", {}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(stored(find(row.scene, row.pass), row.uniform), row.value)
            << row.pass << " " << row.uniform;
    }

    // The next frame's values replace this frame's, at a scene boundary too.
    feedUniforms(*sequence_, 800, 600, 0);
    EXPECT_EQ(stored(find(1, "graveScene"), "iGlobalTime"), std::vector<float>{0.0f});
    // Exactly one uniform after a second feed: the time is replaced rather than added, and still
    // no music uniform has appeared.
    EXPECT_EQ(find(1, "graveScene").uniforms.size(), 1u);
}

TEST_F(UniformFeedTest, MusicRowsFollowWhenSyncIsGiven) {
    // A slot with no event carries the largest int64; the shader then sees seconds(kNever), about
    // 9.2e15.
    constexpr int64_t kNever = std::numeric_limits<int64_t>::max();
    const int32_t channel11Hits[] = {4, 0, 7};
    struct Case {
        const char* label;
        SyncSource sync;
        float to, total4, since11, total11;
        std::vector<float> since4;
    };
    // Worked numbers for the first case: CHANNEL_4_TO takes the nearer of 120 and 80 ms, 0.08 s;
    // CHANNEL_4_TOTAL adds 3 + 2 = 5; CHANNEL_4_SINCE keeps both slots, 250 and 1500 ms as 0.25
    // and 1.5; CHANNEL_11_SINCE is 500 ms, 0.5; CHANNEL_11_TOTAL adds the hits 4 + 0 + 7 = 11. The
    // second case makes slot 0 nearer (79 against 80); the third expects kNever to pass through
    // unclamped.
    const Case cases[] = {
        {"slot 1 nearer",
         {{120, 80}, {3, 2}, {250, 1500}, 500, channel11Hits},
         0.08f,
         5.0f,
         0.5f,
         11.0f,
         {0.25f, 1.5f}},
        {"slot 0 nearer",
         {{79, 80}, {0, 0}, {0, 0}, 0, {}},
         0.079f,
         0.0f,
         0.0f,
         0.0f,
         {0.0f, 0.0f}},
        {"nothing pending, nothing yet",
         {{kNever, kNever}, {0, 0}, {kNever, kNever}, kNever, {}},
         seconds(kNever),
         0.0f,
         seconds(kNever),
         0.0f,
         {seconds(kNever), seconds(kNever)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Every case feeds at 1000 ms, so iGlobalTime must read 1.0 each time, showing that the
        // sync rows are added to the time row and do not replace it.
        feedUniforms(*sequence_, 320, 180, 1000, &c.sync);
        const Buffer& post = find(1, "graveScenePost");
        const Buffer& scene = find(1, "graveScene");
        EXPECT_EQ(stored(post, "CHANNEL_4_TO"), std::vector<float>{c.to});
        EXPECT_EQ(stored(post, "CHANNEL_4_TOTAL"), std::vector<float>{c.total4});
        // CHANNEL_11_SINCE is checked in both graveyard passes; each other music value is checked
        // in one pass only.
        EXPECT_EQ(stored(post, "CHANNEL_11_SINCE"), std::vector<float>{c.since11});
        EXPECT_EQ(stored(scene, "CHANNEL_11_SINCE"), std::vector<float>{c.since11});
        EXPECT_EQ(stored(scene, "CHANNEL_11_TOTAL"), std::vector<float>{c.total11});
        EXPECT_EQ(stored(scene, "CHANNEL_4_SINCE"), c.since4);
        // The rows before them still ran.
        EXPECT_EQ(stored(scene, "iGlobalTime"), std::vector<float>{1.0f});
    }
    // The music rows touch no pass outside the graveyard.
    EXPECT_TRUE(stored(find(2, "roomScenePost"), "CHANNEL_11_SINCE").empty());
    // The graveyard's own fxaa pass must stay free of music values too, not only the other scene's
    // passes.
    EXPECT_TRUE(stored(find(1, "graveFxaa"), "CHANNEL_4_TO").empty());
}

}  // namespace
}  // namespace dudarud
