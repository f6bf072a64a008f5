// Master tone filter: the low-pass bypass at byte 127 and the high-pass corner.
#include "synth/tone_filter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace velmora {
namespace {

TEST(ToneFilter, LowPassByte127IsBypassedExactly) {
    ToneFilter bypassed{}, filtered{};
    bypassed.setup(0.0f, 127.0f);
    filtered.setup(0.0f, 126.0f);
    EXPECT_EQ(bypassed.lowPass, 1.0f);
    // Nyquist-rate square wave: the one-pole low-pass would round it off.
    std::vector<float> a(2 * 64), b(2 * 64);
    for (size_t i = 0; i < a.size(); ++i) a[i] = b[i] = ((i / 2) % 2 == 0) ? 0.5f : -0.5f;
    bypassed.process(a.data(), 64);
    filtered.process(b.data(), 64);
    // Only the very low high-pass acts: u = x - s with s crawling by h = 1/16384.
    EXPECT_EQ(a[0], 0.5f);
    EXPECT_EQ(a[1], 0.5f);
    EXPECT_EQ(bypassed.lowLeft, 0.0f);
    for (size_t i = 0; i < a.size(); ++i)
        ASSERT_NEAR(a[i], ((i / 2) % 2 == 0) ? 0.5f : -0.5f, 1e-3f);
    EXPECT_LT(std::fabs(b[2 * 63]), 0.49f);
}

TEST(ToneFilter, HighPassRemovesDc) {
    ToneFilter f{};
    f.setup(63.0f, 127.0f);  // h = 0.25
    std::vector<float> buf(2 * 200, 1.0f);
    f.process(buf.data(), 200);
    EXPECT_EQ(buf[0], 1.0f);
    EXPECT_NEAR(buf[2 * 199], 0.0f, 1e-6f);
    EXPECT_NEAR(buf[2 * 199 + 1], 0.0f, 1e-6f);
}

}  // namespace
}  // namespace velmora
