// Voices rendered with their filters in SIMD lanes must give the channel buffer
// and voice states rendering them one after another gives, to the bit.
#include "synth/voice_lanes.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "synth/dsp.h"
#include "synth/lfo_seed.h"
#include "synth/patch.h"

namespace velmora {
namespace {

using Params = std::array<float, voiceparam::kCount>;
constexpr uint32_t kFrames = 128;

uint32_t bits(float x) {
    uint32_t u;
    std::memcpy(&u, &x, sizeof(u));
    return u;
}

// Voice `lane` of a channel: its own pan, waveforms, cutoffs and balance, the
// given filter modes and routing, a shaper on every other voice, the third
// oscillator multiplying by aux bus 1.
Params laneParams(int lane, float mode1, float mode2, float routing) {
    Params p{};
    p[voiceparam::kPan] = 20.0f + 30.0f * lane;
    p[voiceparam::kTranspose] = 64.0f;
    for (int i = 0; i < 3; ++i) {
        float* o = p.data() + voiceparam::kOscillator1 + i * voiceparam::kOscillatorStride;
        o[0] = i == 2 ? 6.0f : static_cast<float>(1 + (lane + i) % 4);
        // The aux oscillator multiplies: replacing, it would leave nothing of the others.
        o[1] = i == 2 ? 1.0f : 0.0f;
        o[2] = 64.0f;
        o[3] = 64.0f + 3.0f * i;
        o[4] = 40.0f;
        o[5] = 100.0f;
    }
    p[voiceparam::kFilter1] = mode1;
    p[voiceparam::kFilter1 + 1] = 50.0f + 20.0f * lane;
    p[voiceparam::kFilter1 + 2] = 120.0f - 25.0f * lane;
    p[voiceparam::kFilter2] = mode2;
    p[voiceparam::kFilter2 + 1] = 90.0f - 10.0f * lane;
    p[voiceparam::kFilter2 + 2] = 30.0f + 10.0f * lane;
    p[voiceparam::kFilterRouting] = routing;
    p[voiceparam::kFilterBalance] = 30.0f + 25.0f * lane;
    p[voiceparam::kShaper] = static_cast<float>(lane % 2);  // shaper on every other voice
    p[voiceparam::kShaper + 1] = 50.0f;
    for (int first : {voiceparam::kAmpEnvelope, voiceparam::kModEnvelope}) {
        p[first + 1] = 40.0f;
        p[first + 2] = 90.0f;
        p[first + 3] = 64.0f;
        p[first + 5] = 128.0f;
    }
    p[voiceparam::kLfo1 + 3] = 70.0f;
    p[voiceparam::kLfo1 + 6] = 40.0f;
    return p;
}

class VoiceLanesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dsp::setSampleRate(44100);
        setLfoSeed(3);
    }
};

TEST_F(VoiceLanesTest, GroupRendersExactlyAsVoicesInTurn) {
    struct Case {
        float mode1, mode2, routing;
    };
    std::vector<float> aux1(2 * kFrames), aux2(2 * kFrames, 0.0f);
    for (uint32_t i = 0; i < 2 * kFrames; ++i) aux1[i] = static_cast<float>(i % 37) / 18.0f - 1.0f;
    // Every pairing of the two filter families, serial (1, 3) and parallel (2),
    // and filters that are off.
    for (const Case c : {Case{1, 6, 0}, Case{6, 3, 1}, Case{7, 5, 2}, Case{2, 4, 3}, Case{0, 1, 2},
                         Case{14, 0, 1}, Case{1, 7, 1}, Case{7, 6, 3}, Case{3, 2, 2},
                         Case{6, 14, 2}, Case{5, 6, 2}}) {
        for (int count = 1; count <= kFilterLanes; ++count) {
            Voice lanes[kFilterLanes];
            Voice* pointers[kFilterLanes];
            for (int l = 0; l < count; ++l) {
                const Params p = laneParams(l, c.mode1, c.mode2, c.routing);
                lanes[l].reset();
                lanes[l].setup(p.data());
                lanes[l].noteOn(48 + 7 * l, 70 + 10 * l);
                pointers[l] = &lanes[l];
            }
            Voice alone[kFilterLanes];
            for (int l = 0; l < count; ++l) alone[l] = lanes[l];
            ASSERT_TRUE(voicesShareLanes(pointers, count));

            std::vector<float> scratch(kFrames), second(kFrames);
            const VoiceBuffers buffers{scratch.data(), second.data(), aux1.data(), aux2.data()};
            for (int b = 0; b < 8; ++b) {
                std::vector<float> grouped(2 * kFrames, 0.0f), inTurn(2 * kFrames, 0.0f);
                for (int l = 0; l < count; ++l) {
                    if (b == 5) lanes[l].release(), alone[l].release();
                    lanes[l].update();
                    alone[l].update();
                }
                renderVoiceLanes(pointers, count, kFrames, aux1.data(), aux2.data(),
                                 grouped.data());
                for (int l = 0; l < count; ++l) alone[l].render(kFrames, buffers, inTurn.data());
                for (uint32_t i = 0; i < 2 * kFrames; ++i) {
                    ASSERT_EQ(bits(grouped[i]), bits(inTurn[i]))
                        << "routing " << c.routing << " modes " << c.mode1 << "/" << c.mode2
                        << " voices " << count << " block " << b << " sample " << i;
                }
            }
            for (int l = 0; l < count; ++l) {
                EXPECT_EQ(bits(lanes[l].amplitude), bits(alone[l].amplitude));
                EXPECT_EQ(bits(lanes[l].filters[0].b4), bits(alone[l].filters[0].b4));
                EXPECT_EQ(bits(lanes[l].filters[1].band), bits(alone[l].filters[1].band));
            }
        }
    }
}

TEST_F(VoiceLanesTest, NoiseOscillatorsSideBySideMatchEachAlone) {
    // Noise in the first two oscillators of every voice, each voice with its own
    // seed, tuning (the noise filter's cutoff) and width (its damping); the second
    // multiplies on odd voices. Any count of voices, so one to four noises share
    // the walk.
    std::vector<float> aux1(2 * kFrames, 0.25f), aux2(2 * kFrames, 0.0f);
    for (int count = 1; count <= kFilterLanes; ++count) {
        Voice lanes[kFilterLanes], alone[kFilterLanes];
        Voice* pointers[kFilterLanes];
        for (int l = 0; l < count; ++l) {
            Params p = laneParams(l, 1, 0, 0);
            // The third oscillator off (reading the aux bus, it would replace the
            // noise) and no shaper (its type 1 silences a signal this quiet).
            p[voiceparam::kOscillator1 + 2 * voiceparam::kOscillatorStride] = 0.0f;
            p[voiceparam::kShaper] = 0.0f;
            for (int i = 0; i < 2; ++i) {
                float* o = p.data() + voiceparam::kOscillator1 + i * voiceparam::kOscillatorStride;
                o[0] = 4.0f;
                o[1] = i == 1 ? static_cast<float>(l % 2) : 0.0f;
                o[2] = 40.0f + 15.0f * l;
                o[4] = 20.0f + 30.0f * l;
            }
            lanes[l].reset();
            for (Oscillator& o : lanes[l].oscillators) o.noiseSeed += 7919u * l;
            lanes[l].setup(p.data());
            lanes[l].noteOn(50 + 5 * l, 90);
            alone[l] = lanes[l];
            pointers[l] = &lanes[l];
        }
        ASSERT_TRUE(voicesShareLanes(pointers, count));
        std::vector<float> scratch(kFrames), second(kFrames);
        const VoiceBuffers buffers{scratch.data(), second.data(), aux1.data(), aux2.data()};
        for (int b = 0; b < 4; ++b) {
            std::vector<float> grouped(2 * kFrames, 0.0f), inTurn(2 * kFrames, 0.0f);
            for (int l = 0; l < count; ++l) {
                lanes[l].update();
                alone[l].update();
            }
            renderVoiceLanes(pointers, count, kFrames, aux1.data(), aux2.data(), grouped.data());
            for (int l = 0; l < count; ++l) alone[l].render(kFrames, buffers, inTurn.data());
            for (uint32_t i = 0; i < 2 * kFrames; ++i) {
                ASSERT_EQ(bits(grouped[i]), bits(inTurn[i]))
                    << "voices " << count << " block " << b << " sample " << i;
            }
        }
        for (int l = 0; l < count; ++l) {
            for (int k = 0; k < 2; ++k) {
                EXPECT_EQ(lanes[l].oscillators[k].noiseSeed, alone[l].oscillators[k].noiseSeed);
                EXPECT_EQ(bits(lanes[l].oscillators[k].noiseBand),
                          bits(alone[l].oscillators[k].noiseBand));
            }
        }
    }
}

TEST_F(VoiceLanesTest, TwoGroupsPreparedTogetherMatchEachPreparedAlone) {
    // Each pairing of group walks: single, serial and parallel filters of both
    // families, and a group with a filter off (which walks on its own).
    // Groups without any shaper take their DC blockers on the lanes.
    struct Group {
        float mode1, mode2, routing;
        int count;
        bool shaped = true;
    };
    const std::vector<std::pair<Group, Group>> pairs = {
        {{1, 0, 0, 3}, {6, 0, 0, 2}}, {{5, 1, 2, 2}, {7, 0, 0, 1}}, {{6, 3, 1, 4}, {2, 7, 1, 3}},
        {{14, 6, 2, 1}, {1, 2, 3, 4}}, {{0, 1, 2, 2}, {6, 5, 2, 3}}, {{7, 6, 1, 2}, {14, 0, 1, 2}},
        {{5, 1, 2, 3, false}, {7, 0, 0, 4, false}}, {{6, 3, 1, 2, false}, {2, 7, 2, 3}}};
    std::vector<float> aux(2 * kFrames);
    for (uint32_t i = 0; i < 2 * kFrames; ++i) aux[i] = static_cast<float>(i % 29) / 14.0f - 1.0f;
    for (const auto& [ga, gb] : pairs) {
        Voice together[2][kFilterLanes], alone[2][kFilterLanes];
        Voice* pointers[2][kFilterLanes];
        Voice* alonePointers[2][kFilterLanes];
        float out[2][2][kFilterLanes][kFrames];
        float* outPointers[2][2][kFilterLanes];
        const Group groups[2] = {ga, gb};
        for (int g = 0; g < 2; ++g) {
            for (int l = 0; l < groups[g].count; ++l) {
                Params p = laneParams(l + 2 * g, groups[g].mode1, groups[g].mode2,
                                      groups[g].routing);
                if (!groups[g].shaped) p[voiceparam::kShaper] = 0.0f;
                together[g][l].reset();
                together[g][l].setup(p.data());
                together[g][l].noteOn(40 + 5 * l + 9 * g, 90);
                alone[g][l] = together[g][l];
                pointers[g][l] = &together[g][l];
                alonePointers[g][l] = &alone[g][l];
                outPointers[0][g][l] = out[0][g][l];
                outPointers[1][g][l] = out[1][g][l];
            }
        }
        for (int b = 0; b < 4; ++b) {
            for (int g = 0; g < 2; ++g) {
                for (int l = 0; l < groups[g].count; ++l) {
                    together[g][l].update();
                    alone[g][l].update();
                }
            }
            prepareVoiceLanes(VoiceGroup{pointers[0], ga.count, outPointers[0][0]},
                              VoiceGroup{pointers[1], gb.count, outPointers[0][1]}, kFrames,
                              aux.data(), aux.data());
            for (int g = 0; g < 2; ++g) {
                prepareVoiceLanes(alonePointers[g], groups[g].count, kFrames, aux.data(),
                                  aux.data(), outPointers[1][g]);
            }
            for (int g = 0; g < 2; ++g) {
                for (int l = 0; l < groups[g].count; ++l) {
                    for (uint32_t i = 0; i < kFrames; ++i) {
                        ASSERT_EQ(bits(out[0][g][l][i]), bits(out[1][g][l][i]))
                            << "group " << g << " modes " << groups[g].mode1 << "/"
                            << groups[g].mode2 << " routing " << groups[g].routing << " voice "
                            << l << " block " << b << " frame " << i;
                    }
                }
            }
        }
        for (int g = 0; g < 2; ++g) {
            for (int l = 0; l < groups[g].count; ++l) {
                EXPECT_EQ(bits(together[g][l].filters[0].band), bits(alone[g][l].filters[0].band));
                EXPECT_EQ(bits(together[g][l].filters[1].b4), bits(alone[g][l].filters[1].b4));
            }
        }
    }
}

TEST_F(VoiceLanesTest, VoicesShareLanesOnlyWhenRoutingAndUsedFiltersMatch) {
    struct Case {
        float modeB1, modeB2, routingB;
        bool share;
    };
    // Voice A: filter 1 low-pass, filter 2 ladder, serial routing (1). Other
    // outputs of the same recursion share; another recursion does not.
    for (const Case c :
         {Case{1, 6, 1, true}, Case{1, 6, 3, true}, Case{1, 6, 0, false}, Case{1, 6, 2, false},
          Case{2, 6, 1, true}, Case{1, 7, 1, true}, Case{9, 14, 1, true}, Case{6, 6, 1, false},
          Case{1, 1, 1, false}, Case{0, 6, 1, false}}) {
        Voice a, b;
        a.reset();
        b.reset();
        a.setup(laneParams(0, 1, 6, 1).data());
        b.setup(laneParams(1, c.modeB1, c.modeB2, c.routingB).data());
        const Voice* pair[2] = {&a, &b};
        EXPECT_EQ(voicesShareLanes(pair, 2), c.share)
            << c.modeB1 << "/" << c.modeB2 << " routing " << c.routingB;
    }
    // With filter 1 alone in use, filter 2's mode does not matter.
    Voice a, b;
    a.reset();
    b.reset();
    a.setup(laneParams(0, 1, 6, 0).data());
    b.setup(laneParams(1, 1, 3, 0).data());
    const Voice* pair[2] = {&a, &b};
    EXPECT_TRUE(voicesShareLanes(pair, 2));
}

}  // namespace
}  // namespace velmora
