// The music rows of the feed, from note-time tables set up by hand to the
// values stored in the graveyard passes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gl_test_support.h"
#include "render/show.h"
#include "sync/sync_uniforms.h"

namespace velmora {
namespace {

// Returns -1 when the name is missing or the uniform is not a single float, a value no test
// expects.
float storedOne(const dudarud::Buffer& buffer, const std::string& name) {
    auto it = buffer.uniforms.find(name);
    if (it == buffer.uniforms.end()) return -1.0f;
    auto* one = dynamic_cast<const dudarud::Uniform1f*>(it->second.get());
    return one != nullptr ? one->value : -1.0f;
}

// Likewise empty when the name is missing or the uniform is not a float array.
std::vector<float> storedMany(const dudarud::Buffer& buffer, const std::string& name) {
    auto it = buffer.uniforms.find(name);
    if (it == buffer.uniforms.end()) return {};
    auto* many = dynamic_cast<const dudarud::Uniform1fv*>(it->second.get());
    return many != nullptr ? many->values : std::vector<float>{};
}

struct Event {
    int32_t channel;
    int32_t note;
    int64_t timeMs;
};

// Builds the whole show once per test; feed then turns two channel tables into a SyncSource and
// writes it into the show's uniforms.
class SyncRowsTest : public dudarud::testing::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        dudarud::buildShow(*sequence_, kWidth, kHeight);
    }
    void feed(const ChannelNotes& ch4, const ChannelNotes& ch11) {
        const dudarud::SyncSource sync = syncSourceOf(ch4, ch11);
        dudarud::feedUniforms(*sequence_, kWidth, kHeight, 0, &sync);
    }
    const dudarud::Buffer& post() { return *sequence_->scenes[1].findBuffer("graveScenePost"); }
    const dudarud::Buffer& scene() { return *sequence_->scenes[1].findBuffer("graveScene"); }
};

// Times are stored in seconds, milliseconds over 1000, so 80 ms reads 0.08.
constexpr float kNever = 9.223372e15f;  // float(INT64_MAX) / 1000

TEST_F(SyncRowsTest, RowsCarryTheTablesValues) {
    ChannelTables tables;
    // Slot 0 next due in 120 ms, slot 1 in 80 ms.
    buildChannelTables(std::vector<Event>{{4, 36, 1120}, {4, 37, 1080}, {11, 45, 23962}}, tables);
    // At 1000 ms CHANNEL_4_TO takes the nearer of the two, 80 ms; channel 11's only event, at
    // 23962 ms, is still ahead.
    tables.at(4).update(1000);
    tables.at(11).update(1000);
    feed(tables.at(4), tables.at(11));
    EXPECT_FLOAT_EQ(storedOne(post(), "CHANNEL_4_TO"), 0.08f);
    EXPECT_EQ(storedOne(post(), "CHANNEL_4_TOTAL"), 0.0f);
    // Channel 11 before its first event.
    EXPECT_FLOAT_EQ(storedOne(post(), "CHANNEL_11_SINCE"), kNever);
    EXPECT_FLOAT_EQ(storedOne(scene(), "CHANNEL_11_SINCE"), kNever);
    EXPECT_EQ(storedOne(scene(), "CHANNEL_11_TOTAL"), 0.0f);

    // Both drum slots consumed, nothing left: the time to the next is "never".
    tables.at(4).update(1200);
    // At 1200 both 1080 and 1120 are consumed, so the total counts 2 across the slots.
    feed(tables.at(4), tables.at(11));
    EXPECT_FLOAT_EQ(storedOne(post(), "CHANNEL_4_TO"), kNever);
    EXPECT_EQ(storedOne(post(), "CHANNEL_4_TOTAL"), 2.0f);
}

TEST_F(SyncRowsTest, TotalsAreSummedAndSinceTimesKeepSlotOrder) {
    ChannelTables tables;
    buildChannelTables(std::vector<Event>{{4, 36, 100},
                                          {4, 37, 150},
                                          {4, 36, 200},
                                          {4, 37, 250},
                                          {4, 36, 300},
                                          {11, 45, 100},
                                          {11, 46, 110},
                                          {11, 47, 120},
                                          {11, 47, 130}},
                       tables);
    tables.at(4).update(260);   // slot 0: 2 consumed, slot 1: 2
    tables.at(4).update(1300);  // slot 0: the third
    tables.at(11).update(1500);
    // Since is measured from the update that consumed a slot's last hit: slot 0's went at 1300,
    // giving 0, slot 1's at 260, giving 1300 - 260 = 1040 ms = 1.04; channel 11's four hits all
    // fell at update(1500), so its since is 0 and its total sums notes 45, 46 and 47.
    feed(tables.at(4), tables.at(11));
    // The total sums every slot's count: 3 + 2 = 5.
    EXPECT_EQ(storedOne(post(), "CHANNEL_4_TOTAL"), 5.0f);
    EXPECT_EQ(storedOne(scene(), "CHANNEL_11_TOTAL"), 4.0f);
    EXPECT_EQ(storedMany(scene(), "CHANNEL_4_SINCE"), (std::vector<float>{0.0f, 1.04f}));
    EXPECT_FLOAT_EQ(storedOne(scene(), "CHANNEL_11_SINCE"), 0.0f);
}

}  // namespace
}  // namespace velmora
