// Bass shelf: gain measured on low and high sines, and the off switch.
#include "synth/bass_shelf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "synth/dsp.h"

namespace velmora {
namespace {

// Steady-state gain in dB of a stereo sine of the given frequency through the shelf.
double gainDb(BassShelf& shelf, double hz) {
    const uint32_t frames = 44100;
    std::vector<float> buf(2 * frames);
    for (uint32_t i = 0; i < frames; ++i) {
        buf[2 * i] = buf[2 * i + 1] =
            static_cast<float>(0.1 * std::sin(2.0 * M_PI * hz * i / 44100.0));
    }
    shelf.process(buf.data(), frames);
    double in = 0.0, out = 0.0;
    for (uint32_t i = frames / 2; i < frames; ++i) {
        const double x = 0.1 * std::sin(2.0 * M_PI * hz * i / 44100.0);
        in += x * x;
        out += static_cast<double>(buf[2 * i + 1]) * buf[2 * i + 1];
    }
    return 10.0 * std::log10(out / in);
}

TEST(BassShelf, Byte127LiftsTheLowsByAbout12Db) {
    dsp::setSampleRate(44100);
    BassShelf low{}, high{};
    low.setup(127.0f);
    high.setup(127.0f);
    EXPECT_NEAR(gainDb(low, 20.0), 11.9, 0.15);
    EXPECT_NEAR(gainDb(high, 10000.0), 0.0, 0.2);
}

TEST(BassShelf, Byte0SwitchesItOff) {
    dsp::setSampleRate(44100);
    BassShelf shelf{};
    shelf.setup(64.0f);
    const float b0 = shelf.b0;
    shelf.setup(0.0f);
    EXPECT_EQ(shelf.enabled, 0);
    EXPECT_EQ(shelf.b0, b0);  // coefficients stay
    std::vector<float> buf = {0.3f, -0.2f, 0.1f, 0.0f};
    const std::vector<float> before = buf;
    shelf.process(buf.data(), 2);
    EXPECT_EQ(buf, before);
}

}  // namespace
}  // namespace velmora
