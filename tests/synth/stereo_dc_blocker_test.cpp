// Stereo DC blocker: removes an offset per side and flushes tiny tails to zero.
#include "synth/stereo_dc_blocker.h"

#include <gtest/gtest.h>

#include <vector>

#include "synth/dsp.h"

namespace velmora {
namespace {

TEST(StereoDcBlocker, RemovesAnOffsetOnEachSide) {
    dsp::setSampleRate(44100);
    StereoDcBlocker dc{};
    dc.reset();
    const uint32_t frames = 44100;
    std::vector<float> buf(2 * frames);
    for (uint32_t i = 0; i < frames; ++i) {
        buf[2 * i] = 0.5f;
        buf[2 * i + 1] = -0.25f;
    }
    dc.process(buf.data(), frames);
    EXPECT_NEAR(buf[0], 0.5f, 1e-6f);
    EXPECT_NEAR(buf[1], -0.25f, 1e-6f);
    // Pole 1 - 126/44100: the offset falls by e^-126 within one second, down to
    // the last steps of the 2^-41 grid that the anti-denormal offset leaves.
    EXPECT_NEAR(buf[2 * (frames - 1)], 0.0f, 1e-10f);
    EXPECT_NEAR(buf[2 * (frames - 1) + 1], 0.0f, 1e-10f);
}

TEST(StereoDcBlocker, TinyValuesBecomeZero) {
    dsp::setSampleRate(44100);
    StereoDcBlocker dc{};
    dc.reset();
    std::vector<float> buf = {1e-14f, -1e-14f, 0.0f, 0.0f};
    dc.process(buf.data(), 2);
    for (float v : buf) EXPECT_EQ(v, 0.0f);
}

}  // namespace
}  // namespace velmora
