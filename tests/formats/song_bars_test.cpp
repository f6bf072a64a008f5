// Bar lines for any time signature: bars of n/d last n x 4 / d quarters, 7/8 and
// 5/16 included, and bar:beat:tick reads back as the tick it was made from.
#include "formats/song_bars.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/song_source.h"
#include "song_fixture.h"

namespace velmora {
namespace {

struct Signature {
    uint64_t tick;
    uint32_t numerator, denominator;
};

BarLines barsOf(uint64_t ticksPerQuarter, const std::vector<Signature>& signatures) {
    BarLines bars(ticksPerQuarter);
    for (const Signature& s : signatures) bars.add(s.tick, s.numerator, s.denominator);
    return bars;
}

TEST(BarLinesTest, PositionsInBarsThatAreNotWholeQuarters) {
    struct Case {
        const char* name;
        uint64_t ticksPerQuarter;
        std::vector<Signature> signatures;
        uint64_t tick;
        std::string position;
    };
    const Case cases[] = {
        // 7/8 at 128 per quarter: a bar is 448 ticks, its fourth beat 64.
        {"7/8 first bar's end", 128, {{0, 7, 8}}, 447, "1:4:63"},
        {"7/8 second bar", 128, {{0, 7, 8}}, 448, "2:1:0"},
        {"7/8 tenth bar", 128, {{0, 7, 8}}, 9 * 448 + 130, "10:2:2"},
        {"7/8 at 480", 480, {{0, 7, 8}}, 3 * 1680, "4:1:0"},
        {"6/8 is as long as 3/4", 96, {{0, 3, 4}, {288, 6, 8}}, 288 * 5, "6:1:0"},
        // 4/4 for two bars, then 7/8 from tick 1024.
        {"after a change", 128, {{0, 4, 4}, {1024, 7, 8}}, 1024 + 448, "4:1:0"},
        // A change in the middle of a bar starts a new bar there.
        {"change mid-bar", 128, {{0, 4, 4}, {600, 7, 8}}, 600, "3:1:0"},
        // 7/8 at 1 tick per quarter: bars of 3.5 ticks start on ticks 0, 4, 7, 11.
        {"bars between ticks", 1, {{0, 7, 8}}, 7, "3:1:0"},
        {"bars between ticks, inside", 1, {{0, 7, 8}}, 10, "3:4:0"},
        {"bars between ticks, next", 1, {{0, 7, 8}}, 11, "4:1:0"},
        {"5/16 at 96", 96, {{0, 5, 16}}, 120 * 3 + 100, "4:2:4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BarLines bars = barsOf(c.ticksPerQuarter, c.signatures);
        const BarLines::Position at = bars.positionOf(c.tick);
        EXPECT_EQ(at.text(), c.position);
        EXPECT_EQ(bars.tickOf(at.bar, at.beat, at.tick), c.tick);
    }
}

// The beats a bar holds, a part quarter counted: what a source's beat may reach.
TEST(BarLinesTest, BeatsInABarFollowItsSignature) {
    // 4/4 for two bars, 7/8 for two, then 6/8 and 5/16.
    const BarLines bars = barsOf(96, {{0, 4, 4}, {768, 7, 8}, {1440, 6, 8}, {1728, 5, 16}});
    const std::pair<uint64_t, uint64_t> beats[] = {{1, 4}, {2, 4}, {3, 4},  {4, 4},
                                                   {5, 3}, {6, 2}, {100, 2}};
    for (const auto& [bar, count] : beats) EXPECT_EQ(bars.beatsInBar(bar), count) << "bar " << bar;
}

TEST(BarLinesTest, EveryTickReadsBackFromItsPositionAndBarsNeverShrink) {
    const std::vector<std::vector<Signature>> maps = {
        {{0, 7, 8}},
        {{0, 3, 4}, {300, 7, 8}, {1000, 5, 16}, {1500, 4, 4}},
        {{0, 11, 8}, {777, 13, 16}},
    };
    for (const uint64_t tpq : {1u, 3u, 96u, 128u, 480u}) {
        for (size_t m = 0; m < maps.size(); ++m) {
            SCOPED_TRACE(::testing::Message() << tpq << " per quarter, map " << m);
            const BarLines bars = barsOf(tpq, maps[m]);
            BarLines::Position previous;
            for (uint64_t tick = 0; tick < 3000; ++tick) {
                const BarLines::Position at = bars.positionOf(tick);
                ASSERT_EQ(bars.tickOf(at.bar, at.beat, at.tick), tick);
                ASSERT_GE(at.bar, previous.bar);
                ASSERT_LE(at.bar, previous.bar + 1);
                previous = at;
            }
        }
    }
}

TEST(BarLinesTest, SourceBarCommentsCountSevenEightBars) {
    SongData song = testing::makeSong();
    song.tempos = {{0, 500000, 7, 8, 8}};
    for (uint32_t bar = 0; bar < 4; ++bar) song.channels[0].notes.push_back({bar * 448, 60, 90});
    song.lengthTicks = 4 * 448;
    SourceStyle style;
    style.barComments = true;
    const std::string source = writeSongSource(song, style);
    for (const char* line :
         {"# 1:1:0\n  note 0 ", "# 2:1:0\n  note 448 ", "# 4:1:0\n  note 1344 "}) {
        EXPECT_NE(source.find(line), std::string::npos) << line << " in\n" << source;
    }
    // The compiler reads 7/8 bar:beat:tick times on the same bars.
    SongData compiled;
    std::string error;
    ASSERT_TRUE(
        parseSongSource("song\n  ticks_per_quarter 128\n  tempo 0 500000 7/8 8\n"
                        "patch 0\n  polyphony 1\nchannel 0\n  note 3:4:10 60 90\n",
                        "bars.song", compiled, &error))
        << error;
    ASSERT_EQ(compiled.channels[0].notes.size(), 1u);
    EXPECT_EQ(compiled.channels[0].notes[0].tick, 2u * 448 + 3 * 128 + 10);
}

}  // namespace
}  // namespace velmora
