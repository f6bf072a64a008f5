// Expansion of the compact speech frame records.
#include "speech/frame_records.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora::speech {
namespace {

struct RecordCase {
    int record;
    FrameRecord values;
};

TEST(FrameRecords, ExpandedRecordsMatchTheTable) {
    const RecordCase cases[] = {
        {0, {490, 60, 1480, 90, 2500, 150, 270, 62, 0, 0, -19, 64, 64, 47, 40, -16, -1, 4, 2}},
        {18, {490, 60, 1480, 90, 2500, 150, 270, 0, 0, 0, -19, -16, -16, -16, -16, -16, -1, 5, 31}},
        {37, {480, 40, 1780, 300, 2620, 260, 450, 62, 0, 0, -19, 49, 49, 49, 34, 56, -1, 8, 11}},
        {51, {280, 60, 1420, 90, 2560, 150, 270, 62, 0, 0, -19, 43, 54, 50, 47, 40, -1, 0, 30}},
        {54, {400, 200, 1720, 90, 2620, 220, 270, 0, 32, 60, -19, -16, 42, 42, 54, 50, 45, 12, 18}},
        {68, {280, 60, 1720, 90, 2560, 150, 270, 62, 0, 0, -19, 43, 38, 38, 50, 30, 25, 4, 20}},
    };
    const auto& records = frameRecords();
    for (const RecordCase& c : cases) {
        for (int field = 0; field < kFieldCount; ++field) {
            EXPECT_EQ(records[c.record][field], c.values[field])
                << "record " << c.record << " field " << field;
        }
    }
}

// One running sum spans the columns, and each column has its own scale: a single
// step at the very start carries into every later value.
TEST(FrameRecords, RunningSumCarriesAcrossColumnsWithTheirScales) {
    std::vector<int8_t> compact(kCompactFrameRecordSize, 0);
    compact[0] = 1;
    compact[kFrameRecordCount * kDur] = 2;  // first DUR value: running sum 1 + 2
    std::vector<FrameRecord> records(kFrameRecordCount);
    expandFrameRecords(compact.data(), records.data());

    for (int record : {0, 30, kFrameRecordCount - 1}) {
        for (int field = 0; field < kDur; ++field) {
            EXPECT_EQ(records[record][field], static_cast<float>(kFieldScales[field]))
                << "record " << record << " field " << field;
        }
        EXPECT_EQ(records[record][kDur], 3.0f);
        EXPECT_EQ(records[record][kRank], 3.0f);
    }
}

}  // namespace
}  // namespace velmora::speech
