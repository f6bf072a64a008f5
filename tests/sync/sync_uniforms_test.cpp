// Music-sync values read from note-time tables set up by hand.
#include "sync/sync_uniforms.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora {
namespace {

struct Event {
    int32_t channel;
    int32_t note;
    int64_t timeMs;
};

ChannelNotes tableOf(int32_t channel, const std::vector<Event>& events) {
    ChannelTables tables;
    buildChannelTables(events, tables);
    return tables.at(channel);
}

std::vector<int32_t> hits11(const dudarud::SyncSource& sync) {
    return {sync.channel11Hits.begin(), sync.channel11Hits.end()};
}

TEST(SyncSource, ReadsDrumSlotsAndChannel11) {
    // Channel 4: three events consumed in slot 0, two in slot 1, and one in
    // slot 2, which the drum rows do not read. Channel 11: events over three
    // slots, all of whose counts are passed on.
    ChannelNotes ch4 = tableOf(4, {{4, 36, 100},
                                   {4, 37, 150},
                                   {4, 36, 200},
                                   {4, 37, 250},
                                   {4, 36, 300},
                                   {4, 38, 310},
                                   {4, 36, 900},
                                   {4, 37, 1000}});
    ChannelNotes ch11 = tableOf(11, {{11, 45, 100}, {11, 47, 120}, {11, 45, 130}, {11, 45, 700}});
    ch4.update(320);
    ch11.update(320);
    ch4.update(400);
    const dudarud::SyncSource sync = syncSourceOf(ch4, ch11);
    EXPECT_EQ(sync.channel4UntilMs[0], 500);
    EXPECT_EQ(sync.channel4UntilMs[1], 600);
    EXPECT_EQ(sync.channel4Hits[0], 3);
    EXPECT_EQ(sync.channel4Hits[1], 2);
    EXPECT_EQ(sync.channel4SinceMs[0], 80);
    EXPECT_EQ(sync.channel4SinceMs[1], 80);
    EXPECT_EQ(sync.channel11SinceMs, 0);
    EXPECT_EQ(hits11(sync), (std::vector<int32_t>{2, 0, 1}));
}

TEST(SyncSource, BeforeAnyEventAndOnEmptyTables) {
    const ChannelNotes ch4 = tableOf(4, {{4, 36, 120}, {4, 37, 80}});
    const ChannelNotes ch11 = tableOf(11, {{11, 45, 23962}});
    dudarud::SyncSource sync = syncSourceOf(ch4, ch11);
    EXPECT_EQ(sync.channel4UntilMs[0], 120);
    EXPECT_EQ(sync.channel4UntilMs[1], 80);
    EXPECT_EQ(sync.channel4SinceMs[0], kNoEvent);
    EXPECT_EQ(sync.channel11SinceMs, kNoEvent);
    EXPECT_EQ(hits11(sync), std::vector<int32_t>{0});

    // Tables without notes (a song without these channels) answer "no event"
    // for every query rather than reading outside their arrays.
    sync = syncSourceOf(ChannelNotes{}, ChannelNotes{});
    for (int slot = 0; slot < 2; ++slot) {
        EXPECT_EQ(sync.channel4UntilMs[slot], kNoEvent);
        EXPECT_EQ(sync.channel4SinceMs[slot], kNoEvent);
        EXPECT_EQ(sync.channel4Hits[slot], 0);
    }
    EXPECT_EQ(sync.channel11SinceMs, kNoEvent);
    EXPECT_TRUE(sync.channel11Hits.empty());

    // A drum channel with a single note has no slot 1.
    sync = syncSourceOf(tableOf(4, {{4, 36, 50}}), ChannelNotes{});
    EXPECT_EQ(sync.channel4UntilMs[0], 50);
    EXPECT_EQ(sync.channel4UntilMs[1], kNoEvent);
}

}  // namespace
}  // namespace velmora
