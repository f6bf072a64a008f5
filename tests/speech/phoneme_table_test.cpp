// Phoneme names: table order decides, case is ignored.
#include "speech/phoneme_table.h"

#include <gtest/gtest.h>

#include "speech/frame_records.h"

namespace velmora::speech {
namespace {

struct MatchCase {
    const char* text;
    int entry;
    int length;
};

TEST(PhonemeTable, FirstNameInTableOrderMatchesIgnoringCase) {
    const MatchCase cases[] = {
        {"sil", 0, 3},   // before "s"
        {"si", 42, 1},   // too short for "sil"
        {"sh", 3, 2},    // before "s" and "h"
        {"DH", 4, 2},    // upper case
        {"dHax", 4, 2},  // only the name is covered
        {"h", 32, 1},
        {"ngx", 1, 2},
        {"J", 50, 1},
        {"!", kPausePhoneme, 0},
        {" ", kPausePhoneme, 0},  // the pause entry is never matched by name
        {"", kPausePhoneme, 0},
        {"7", kPausePhoneme, 0},
    };
    for (const MatchCase& c : cases) {
        int length = -1;
        EXPECT_EQ(matchPhoneme(c.text, &length), c.entry) << '"' << c.text << '"';
        EXPECT_EQ(length, c.length) << '"' << c.text << '"';
    }
}

TEST(PhonemeTable, FrameListsNameRealRecordsAndEndWithNone) {
    for (int entry = 0; entry < kPhonemeCount; ++entry) {
        const Phoneme& p = kPhonemes[entry];
        EXPECT_GE(p.frames[0], 0) << p.name;
        bool ended = false;
        for (int8_t frame : p.frames) {
            if (frame < 0) ended = true;
            if (ended) {
                EXPECT_EQ(frame, -1) << p.name;
            } else {
                EXPECT_LT(frame, kFrameRecordCount) << p.name;
            }
        }
    }
}

}  // namespace
}  // namespace velmora::speech
