// Note-time tables built from hand-made note events.
#include "music/channel_notes.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora {
namespace {

struct Event {
    int32_t channel;
    int32_t note;
    int32_t velocity;
    int64_t timeMs;
};

// Channel 4: two slots, with a note-on/off pair in each. Channel 9: notes 36
// and 40 only.
const std::vector<Event> kEvents = {
    {4, 36, 100, 100}, {4, 37, 90, 150}, {4, 36, 0, 200},   {9, 40, 80, 220},
    {4, 37, 0, 260},   {9, 36, 80, 300}, {4, 36, 100, 400}, {4, 36, 0, 500},
};

class ChannelNotesTest : public testing::Test {
protected:
    void SetUp() override { buildChannelTables(kEvents, tables); }
    ChannelTables tables;
};

TEST_F(ChannelNotesTest, BuildsOneTablePerChannelOverItsNoteRange) {
    ASSERT_EQ(tables.size(), 2u);
    const ChannelNotes& ch4 = tables.at(4);
    EXPECT_EQ(ch4.channel, 4);
    EXPECT_EQ(ch4.lowestNote, 36);
    EXPECT_EQ(ch4.slotCount, 2);
    EXPECT_EQ(ch4.pendingMs[0], (std::deque<int64_t>{100, 200, 400, 500}));
    EXPECT_EQ(ch4.pendingMs[1], (std::deque<int64_t>{150, 260}));

    // Notes 36 and 40 give five slots; the three between exist and stay empty.
    const ChannelNotes& ch9 = tables.at(9);
    EXPECT_EQ(ch9.slotCount, 5);
    EXPECT_EQ(ch9.lowestNote, 36);
    for (int32_t slot = 1; slot <= 3; ++slot) {
        EXPECT_EQ(ch9.timeSince(slot), kNoEvent);
        EXPECT_EQ(ch9.timeUntil(slot), kNoEvent);
        EXPECT_EQ(ch9.hitCount(slot), 0);
    }
    EXPECT_EQ(ch9.timeUntil(0), 300);
    EXPECT_EQ(ch9.timeUntil(4), 220);
}

TEST_F(ChannelNotesTest, BeforeTheFirstUpdate) {
    const ChannelNotes& ch4 = tables.at(4);
    EXPECT_EQ(ch4.nowMs, 0);
    EXPECT_EQ(ch4.timeSince(0), kNoEvent);
    EXPECT_EQ(ch4.timeSince(1), kNoEvent);
    EXPECT_EQ(ch4.timeUntil(0), 100);
    EXPECT_EQ(ch4.timeUntil(1), 150);
    EXPECT_EQ(ch4.hitCount(0), 0);
}

TEST_F(ChannelNotesTest, UpdatesConsumeDueEventsAndTimeFromTheUpdate) {
    ChannelNotes& ch4 = tables.at(4);
    struct Step {
        int64_t ms;
        int64_t since0, until0;
        int32_t hits0;
        int64_t since1, until1;
        int32_t hits1;
    };
    const Step steps[] = {
        // Negative song times consume nothing.
        {-200, kNoEvent, 300, 0, kNoEvent, 350, 0},
        {99, kNoEvent, 1, 0, kNoEvent, 51, 0},
        // An update at an event's exact time consumes it.
        {100, 0, 100, 1, kNoEvent, 50, 0},
        {120, 20, 80, 1, kNoEvent, 30, 0},
        // A stall over several events: all count, and the hit time is the
        // update's, not the events'.
        {450, 0, 50, 3, 0, kNoEvent, 2},
        {470, 20, 30, 3, 20, kNoEvent, 2},
        // After the last event the queues stay empty; the time since grows.
        {900, 0, kNoEvent, 4, 450, kNoEvent, 2},
        {1000, 100, kNoEvent, 4, 550, kNoEvent, 2},
    };
    for (const Step& s : steps) {
        ch4.update(s.ms);
        EXPECT_EQ(ch4.nowMs, s.ms);
        EXPECT_EQ(ch4.timeSince(0), s.since0) << "at " << s.ms;
        EXPECT_EQ(ch4.timeUntil(0), s.until0) << "at " << s.ms;
        EXPECT_EQ(ch4.hitCount(0), s.hits0) << "at " << s.ms;
        EXPECT_EQ(ch4.timeSince(1), s.since1) << "at " << s.ms;
        EXPECT_EQ(ch4.timeUntil(1), s.until1) << "at " << s.ms;
        EXPECT_EQ(ch4.hitCount(1), s.hits1) << "at " << s.ms;
    }
}

TEST_F(ChannelNotesTest, SlotsOutsideTheTableAnswerAsEmptySlots) {
    ChannelNotes& ch4 = tables.at(4);
    ch4.update(1000);
    for (int32_t slot : {-1, 2, 1000, INT32_MIN, INT32_MAX}) {
        EXPECT_EQ(ch4.timeSince(slot), kNoEvent) << slot;
        EXPECT_EQ(ch4.timeUntil(slot), kNoEvent) << slot;
        EXPECT_EQ(ch4.hitCount(slot), 0) << slot;
    }
}

TEST(ChannelNotesEmpty, TableWithoutNotesIgnoresUpdatesAndAnswersNoEvent) {
    ChannelNotes empty;
    EXPECT_EQ(empty.slotCount, -1);
    EXPECT_EQ(empty.channel, -1);
    EXPECT_EQ(empty.lowestNote, -1);
    empty.update(5000);
    EXPECT_EQ(empty.nowMs, 5000);
    EXPECT_EQ(empty.timeSince(0), kNoEvent);
    EXPECT_EQ(empty.timeUntil(0), kNoEvent);
    EXPECT_EQ(empty.hitCount(0), 0);
}

TEST(ChannelNotesRebuild, NewEventsReplaceOnlyTheChannelsTheyHold) {
    ChannelTables tables;
    buildChannelTables(std::vector<Event>{{2, 60, 1, 10}, {3, 50, 1, 20}}, tables);
    tables.at(2).update(15);
    buildChannelTables(std::vector<Event>{{3, 52, 1, 30}}, tables);
    EXPECT_EQ(tables.at(2).hitCount(0), 1);  // left as it was
    EXPECT_EQ(tables.at(3).lowestNote, 52);
    EXPECT_EQ(tables.at(3).timeUntil(0), 30);
}

}  // namespace
}  // namespace velmora
