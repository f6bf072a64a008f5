// Filters side by side in SIMD lanes: every lane must match its filter run on its
// own to the bit, in every mode, for any number of used lanes, state included.
#include "synth/filter_lanes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "synth/dsp.h"

namespace velmora {
namespace {

constexpr uint32_t kFrames = 128;
constexpr int kBlocks = 6;

uint32_t bits(float x) {
    uint32_t u;
    std::memcpy(&u, &x, sizeof(u));
    return u;
}

// A loud, lane-specific signal: a square plus a saw, hot enough that a resonant
// ladder reaches its saturation bound.
float input(int lane, uint32_t frame) {
    const float square = (frame / (7 + 3 * lane)) % 2 == 0 ? 1.0f : -1.0f;
    const float saw = static_cast<float>(frame % (20 + lane)) / 10.0f - 1.0f;
    return (2.0f + static_cast<float>(lane)) * square + saw;
}

class FilterLanesTest : public ::testing::Test {
protected:
    void SetUp() override { dsp::setSampleRate(44100); }
};

TEST_F(FilterLanesTest, EveryLaneMatchesItsFilterAloneBitForBit) {
    // Lane l takes modes[l % size]: one mode for all lanes, or the state-variable
    // outputs or the two ladders mixed in one group.
    const std::vector<std::vector<int>> modeSets = {
        {0},           {1},    {2},       {3}, {4}, {5}, {6}, {7}, {9}, {14}, {1, 2, 3, 4, 5},
        {5, 12, 2, 1}, {6, 7}, {15, 6, 6}};
    for (const std::vector<int>& modes : modeSets) {
        for (int count = 1; count <= kFilterLanes; ++count) {
            Filter lanes[kFilterLanes], alone[kFilterLanes];
            Filter* pointers[kFilterLanes];
            for (int l = 0; l < count; ++l) {
                lanes[l].reset();
                // Cutoffs and resonances differ per lane; each block moves them.
                const float mode = static_cast<float>(modes[l % modes.size()]);
                lanes[l].setup(mode, 40.0f + 25.0f * l, 127.0f - 30.0f * l);
                alone[l] = lanes[l];
                pointers[l] = &lanes[l];
            }
            std::vector<float> interleaved(kFilterLanes * kFrames);
            std::vector<float> out(kFilterLanes * kFrames);
            std::vector<float> single(kFrames);
            for (int b = 0; b < kBlocks; ++b) {
                for (int l = 0; l < count; ++l) {
                    const float cutoff = static_cast<float>((40 + 25 * l + 17 * b) % 129);
                    const float mode = static_cast<float>(modes[l % modes.size()]);
                    lanes[l].setup(mode, cutoff, 127.0f - 30.0f * l);
                    alone[l].setup(mode, cutoff, 127.0f - 30.0f * l);
                }
                for (uint32_t i = 0; i < kFrames; ++i) {
                    for (int l = 0; l < kFilterLanes; ++l) {
                        interleaved[kFilterLanes * i + l] = input(l, b * kFrames + i);
                    }
                }
                // Odd blocks in place, even ones into a separate output.
                float* target = b % 2 ? interleaved.data() : out.data();
                processFilterLanes(pointers, count, interleaved.data(), target, kFrames);
                for (int l = 0; l < count; ++l) {
                    for (uint32_t i = 0; i < kFrames; ++i) single[i] = input(l, b * kFrames + i);
                    alone[l].process(single.data(), single.data(), kFrames);
                    for (uint32_t i = 0; i < kFrames; ++i) {
                        ASSERT_EQ(bits(target[kFilterLanes * i + l]), bits(single[i]))
                            << "mode " << lanes[l].mode << " of " << modes.size() << " lanes "
                            << count << " lane " << l << " block " << b << " frame " << i;
                    }
                }
            }
            for (int l = 0; l < count; ++l) {
                const Filter& a = lanes[l];
                const Filter& s = alone[l];
                for (auto [x, y] :
                     {std::pair{a.low, s.low}, std::pair{a.band, s.band}, std::pair{a.b0, s.b0},
                      std::pair{a.b1, s.b1}, std::pair{a.b2, s.b2}, std::pair{a.b3, s.b3},
                      std::pair{a.b4, s.b4}}) {
                    EXPECT_EQ(bits(x), bits(y)) << "mode " << a.mode << " lane " << l;
                }
            }
        }
    }
}

TEST_F(FilterLanesTest, OnlyFiltersThatProcessAlikeShareLanes) {
    struct Case {
        int modeA, modeB, strideB;
        bool share;
    };
    for (const Case c :
         {Case{1, 1, 1, true}, Case{1, 9, 1, true}, Case{6, 14, 1, true}, Case{1, 2, 1, true},
          Case{6, 7, 1, true}, Case{0, 8, 1, true}, Case{5, 5, 2, false}, Case{1, 6, 1, false},
          Case{5, 7, 1, false}, Case{0, 1, 1, false}, Case{7, 0, 1, false}}) {
        Filter a, b;
        a.setup(static_cast<float>(c.modeA), 64.0f, 64.0f);
        b.setup(static_cast<float>(c.modeB), 90.0f, 10.0f);
        b.stride = c.strideB;
        const Filter* pair[2] = {&a, &b};
        EXPECT_EQ(filtersShareLanes(pair, 2), c.share) << c.modeA << " " << c.modeB;
    }
}

}  // namespace
}  // namespace velmora
