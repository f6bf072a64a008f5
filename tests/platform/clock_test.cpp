#include "platform/clock.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(Clock, ConvertsCounterValuesWithoutRoundingOrOverflow) {
    // A multiple of the frequency is a whole number of seconds.
    EXPECT_EQ(Clock::toNanoseconds(30'000'000, 10'000'000), 3'000'000'000);
    // A typical QPC frequency and a counter of a system up for ~29 years.
    EXPECT_EQ(Clock::toNanoseconds(9'000'000'000'000'123, 10'000'000),
              900'000'000'000'012'300);
    EXPECT_EQ(Clock::toNanoseconds(1, 3), 333'333'333);
}

TEST(Clock, ElapsedMillisecondsTruncateTowardZero) {
    EXPECT_EQ(Clock::elapsedMs(0, 999'999), 0);
    EXPECT_EQ(Clock::elapsedMs(0, 1'000'000), 1);
    EXPECT_EQ(Clock::elapsedMs(1'000'000, 0), -1);
    EXPECT_EQ(Clock::elapsedMs(999'999, 0), 0);
    EXPECT_EQ(Clock::elapsedMs(42, 42), 0);
}

TEST(Clock, NeverRunsBackwards) {
    int64_t previous = Clock::now();
    for (int i = 0; i < 1000; ++i) {
        const int64_t reading = Clock::now();
        ASSERT_GE(reading, previous);
        previous = reading;
    }
}

}  // namespace
}  // namespace velmora
