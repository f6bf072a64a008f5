// The end-of-show fade: its gain at the points that matter, and a ramp that
// falls without a step however the output is split into calls.
#include "music/end_fade.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace velmora {
namespace {

TEST(EndFade, GainAtTheEdgesAndMiddle) {
    const struct {
        uint64_t frame;
        float gain;
    } cases[] = {
        {0, 1.0f},
        {kEndFadeStartFrame - 1, 1.0f},
        {kEndFadeStartFrame, 1.0f},
        {kEndFadeStartFrame + kEndFadeFrames / 2, 0.5f},
        {kEndFadeStartFrame + kEndFadeFrames - 1, 1.0f / 88200.0f},
        {kEndFadeStartFrame + kEndFadeFrames, 0.0f},
        {kEndFadeStartFrame + 10 * kEndFadeFrames, 0.0f},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(endFadeGain(c.frame), c.gain) << c.frame;
    // The fade spans song time 109.5 s to 111.5 s at 44100 Hz.
    EXPECT_EQ(kEndFadeStartFrame, 109500u * 441u / 10u);
    EXPECT_EQ(kEndFadeStartFrame + kEndFadeFrames, 111500u * 441u / 10u);
}

TEST(EndFade, RampFallsToSilenceWithoutAStepWhateverTheCallSizes) {
    // A constant full-scale signal from 1000 frames before the fade to 1000 after.
    const uint64_t first = kEndFadeStartFrame - 1000;
    const uint32_t total = static_cast<uint32_t>(kEndFadeFrames) + 2000;
    std::vector<float> whole(2 * size_t{total}, 1.0f);
    applyEndFade(whole.data(), total, first);

    std::vector<float> pieces(2 * size_t{total}, 1.0f);
    const uint32_t sizes[] = {1, 999, 7, 4096, 333, 128};
    uint32_t done = 0;
    for (int i = 0; done < total; ++i) {
        const uint32_t n = std::min(sizes[i % 6], total - done);
        applyEndFade(pieces.data() + 2 * size_t{done}, n, first + done);
        done += n;
    }
    EXPECT_TRUE(whole == pieces);

    for (uint32_t i = 0; i < 1000; ++i) ASSERT_EQ(whole[2 * i], 1.0f) << i;
    for (uint32_t i = 1; i < total; ++i) {
        ASSERT_EQ(whole[2 * i], whole[2 * i + 1]) << i;
        ASSERT_LE(whole[2 * i], whole[2 * i - 2]) << i;
        ASSERT_LE(whole[2 * i - 2] - whole[2 * i], 1.01f / 88200.0f) << i;
    }
    for (uint32_t i = total - 1000; i < total; ++i) ASSERT_EQ(whole[2 * i], 0.0f) << i;
}

TEST(EndFade, BeforeTheFadeTheSoundIsUntouched) {
    std::vector<float> frames = {0.25f, -0.5f, 1.5f, -1.0f};
    const std::vector<float> before = frames;
    applyEndFade(frames.data(), 2, kEndFadeStartFrame - 2);
    EXPECT_TRUE(frames == before);
    applyEndFade(nullptr, 2, kEndFadeStartFrame);  // no buffer: nothing happens
}

}  // namespace
}  // namespace velmora
