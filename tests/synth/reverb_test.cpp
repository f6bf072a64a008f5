// Reverb: decay time grows with the decay byte, and a block that underflows
// empties the reverb.
#include "synth/reverb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "synth/dsp.h"

namespace velmora {
namespace {

constexpr uint32_t kBlock = 128;

std::unique_ptr<Reverb> makeReverb(float decay) {
    dsp::setSampleRate(44100);
    auto reverb = std::make_unique<Reverb>();
    reverb->reset();
    const float g[4] = {decay, 100.0f, 0.0f, 128.0f};
    reverb->setup(g);
    return reverb;
}

// Runs an impulse through the reverb for `blocks` blocks; returns the left output.
std::vector<float> impulseResponse(Reverb& reverb, int blocks) {
    std::vector<float> out;
    std::vector<float> bus(kBlock, 0.0f), master(2 * kBlock);
    bus[0] = 1.0f;
    for (int b = 0; b < blocks; ++b) {
        std::fill(master.begin(), master.end(), 0.0f);
        reverb.process(bus.data(), master.data(), kBlock);
        bus[0] = 0.0f;
        for (uint32_t i = 0; i < kBlock; ++i) out.push_back(master[2 * i]);
    }
    return out;
}

// Last sample whose magnitude is above a thousandth of the peak (-60 dB).
size_t decayEnd(const std::vector<float>& out) {
    float peak = 0.0f;
    for (float v : out) peak = std::max(peak, std::fabs(v));
    size_t last = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        if (std::fabs(out[i]) > peak * 1e-3f) last = i;
    }
    return last;
}

TEST(Reverb, DecayTimeGrowsWithTheDecayByte) {
    const int blocks = 2000;  // about 5.8 s
    const size_t end0 = decayEnd(impulseResponse(*makeReverb(0.0f), blocks));
    const size_t end20 = decayEnd(impulseResponse(*makeReverb(20.0f), blocks));
    const size_t end40 = decayEnd(impulseResponse(*makeReverb(40.0f), blocks));
    // Byte 0: the combs only pass the damped direct signal and the all-passes
    // are plain delays (294 samples), so nothing is left after a few hundred samples.
    EXPECT_LT(end0, 600u);
    EXPECT_GT(end20, 10000u);
    EXPECT_GT(end40, 2 * end20);
    EXPECT_LT(end40, static_cast<size_t>(blocks) * kBlock - kBlock);
}

TEST(Reverb, UnderflowInABlockEmptiesIt) {
    auto reverb = makeReverb(63.0f);
    auto control = makeReverb(63.0f);
    impulseResponse(*reverb, 10);
    impulseResponse(*control, 10);
    const float g[4] = {63.0f, 100.0f, 0.0f, 3.0f};  // input gain 3/128: tiny products are inexact
    reverb->setup(g);
    control->setup(g);

    std::vector<float> bus(kBlock, 0.0f), master(2 * kBlock, 0.0f);
    std::vector<float> controlMaster(2 * kBlock, 0.0f);
    bus[5] = 1e-37f;  // times the input gain this lands in the denormal range
    reverb->process(bus.data(), master.data(), kBlock);
    bus[5] = 0.0f;
    control->process(bus.data(), controlMaster.data(), kBlock);

    // The control still rings; the reverb that underflowed behaves like a new one.
    auto fresh = makeReverb(63.0f);
    fresh->setup(g);
    std::vector<float> a(2 * kBlock, 0.0f), b(2 * kBlock, 0.0f), c(2 * kBlock, 0.0f);
    reverb->process(bus.data(), a.data(), kBlock);
    fresh->process(bus.data(), b.data(), kBlock);
    control->process(bus.data(), c.data(), kBlock);
    EXPECT_EQ(a, b);
    float controlPeak = 0.0f;
    for (float v : c) controlPeak = std::max(controlPeak, std::fabs(v));
    EXPECT_GT(controlPeak, 1e-3f);
    for (int i = 0; i < 2 * Reverb::kLinesPerSide; ++i)
        EXPECT_EQ(reverb->index[i], kBlock % Reverb::kLineLength[i]);
}

}  // namespace
}  // namespace velmora
