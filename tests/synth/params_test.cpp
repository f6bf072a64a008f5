// Patch layouts and the parameter passes: route amounts, clamping after every route,
// the modulation sources and the destination ranges of both passes.
#include "synth/params.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "synth/patch.h"
#include "synth/voice.h"

namespace velmora {
namespace {

// A patch whose bytes are all `fill`, with the given routes.
std::vector<uint8_t> makePatch(std::vector<ModRoute> routes, uint8_t fill = 64) {
    std::vector<uint8_t> p(Patch::kRoutesByte, fill);
    p[Patch::kPolyphonyByte] = 4;
    p[Patch::kRouteCountByte] = static_cast<uint8_t>(routes.size());
    for (const ModRoute& r : routes) p.insert(p.end(), {r.source, r.amount, r.destination});
    return p;
}

class ParamsTest : public ::testing::Test {
protected:
    Voice voice;
    uint8_t controllers[7] = {64, 12, 13, 14, 15, 16, 127};
    float voiceParams[voiceparam::kCount];
    float channelParams[channelparam::kCount];

    void SetUp() override {
        voice.note = 60;
        voice.velocity = 99.0f;
        voice.ampEnvelope.output = 80.5f;
        voice.modEnvelope.output = 33.25f;
        voice.lfo1.output = -12.5f;
        voice.lfo2.output = 7.75f;
    }

    void run(const std::vector<uint8_t>& bytes) {
        const Patch patch(bytes.data());
        voiceParameterPass(patch, voice, controllers, voiceParams);
        channelParameterPass(patch, voice, controllers, channelParams);
    }
};

TEST_F(ParamsTest, AmountScalesTheSourceAroundSixtyFour) {
    struct Case {
        uint8_t amount;
        float expected;  // controller 1 (64) routed onto a byte of 64
    };
    for (const Case c :
         {Case{64, 64.0f}, Case{0, 0.0f}, Case{127, 127.0f}, Case{96, 96.0f}, Case{32, 32.0f}}) {
        run(makePatch({{1, c.amount, 7}, {1, c.amount, 60}}));
        EXPECT_EQ(voiceParams[7], c.expected) << int(c.amount);
        EXPECT_EQ(channelParams[1], c.expected) << int(c.amount);
        EXPECT_EQ(voiceParams[8], 64.0f);  // untouched neighbours
    }
}

TEST_F(ParamsTest, ClampsAfterEveryRoute) {
    // Up past 128 then down: 128 - 64, not 64 + 63 - 64.
    run(makePatch({{1, 127, 10}, {1, 127, 10}, {1, 0, 10}}));
    EXPECT_EQ(voiceParams[10], 64.0f);
    // Down past 0 then up.
    run(makePatch({{1, 0, 11}, {1, 0, 11}, {1, 127, 11}}));
    EXPECT_EQ(voiceParams[11], 63.0f);
    // The same in the channel pass.
    run(makePatch({{1, 127, 70}, {1, 127, 70}, {1, 0, 70}}));
    EXPECT_EQ(channelParams[70 - 59], 64.0f);
}

TEST_F(ParamsTest, SourcesReadTheVoiceAndTheChannelControllers) {
    struct Case {
        uint8_t source;
        float value;
    };
    const Case cases[] = {
        {0, 99.0f},  {1, 64.0f},   {2, 12.0f},  {6, 16.0f},  {7, 127.0f}, {8, 80.5f},
        {9, 33.25f}, {10, -12.5f}, {11, 7.75f}, {12, 24.0f}, {13, 24.0f}, {255, 24.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(modulationSource(c.source, voice, controllers), c.value) << int(c.source);
        // Routed at full scale (amount 0 subtracts the source) onto 128.
        run(makePatch({{c.source, 0, 3}}, 128));
        EXPECT_EQ(voiceParams[3], std::clamp(128.0f - c.value, 0.0f, 128.0f)) << int(c.source);
    }
}

TEST_F(ParamsTest, KeyTrackingIsTwicePerSemitoneFromNote48) {
    for (const auto& [note, value] :
         {std::pair{48, 0.0f}, std::pair{60, 24.0f}, std::pair{36, -24.0f}}) {
        voice.note = note;
        EXPECT_EQ(modulationSource(12, voice, controllers), value) << note;
    }
}

TEST_F(ParamsTest, EachPassIgnoresRoutesOutsideItsBytes) {
    std::vector<uint8_t> bytes =
        makePatch({{7, 127, 88}, {7, 127, 89}, {7, 127, 200}, {7, 127, 58}, {7, 127, 59}}, 0);
    run(bytes);
    // The voice pass takes the route to 58 only; the channel pass the one to 59,
    // where controller 7 at 127 with amount 127 gives 127 * 63/64.
    for (int i = 0; i < 58; ++i) EXPECT_EQ(voiceParams[i], 0.0f) << i;
    EXPECT_EQ(voiceParams[58], 125.015625f);
    EXPECT_EQ(channelParams[0], 125.015625f);
    for (int j = 1; j < channelparam::kCount; ++j) EXPECT_EQ(channelParams[j], 0.0f) << j;
    // The bytes themselves are never written.
    EXPECT_EQ(bytes[88], 4);
    EXPECT_EQ(bytes[89], 5);
}

TEST_F(ParamsTest, PassesCopyThePatchBytes) {
    std::vector<uint8_t> bytes = makePatch({});
    for (int i = 0; i < 88; ++i) bytes[i] = static_cast<uint8_t>(i + 1);
    run(bytes);
    for (int i = 0; i < 59; ++i) EXPECT_EQ(voiceParams[i], static_cast<float>(i + 1));
    for (int j = 0; j < 29; ++j) EXPECT_EQ(channelParams[j], static_cast<float>(j + 60));
}

TEST(PatchLayoutTest, BankOffsetsAreLittleEndianFromTheBankStart) {
    std::vector<uint8_t> bank(8 + 2 * 93, 0);
    // Program 0 at 8, program 1 at 101 (0x65).
    bank[0] = 8;
    bank[4] = 0x65;
    bank[8 + Patch::kPolyphonyByte] = 3;
    bank[101 + Patch::kPolyphonyByte] = 9;
    bank[101 + Patch::kRouteCountByte] = 1;
    bank[101 + Patch::kRoutesByte] = 10;
    bank[101 + Patch::kRoutesByte + 1] = 20;
    bank[101 + Patch::kRoutesByte + 2] = 30;
    const PatchBank view(bank.data());
    EXPECT_EQ(view.patch(0).polyphony(), 3);
    EXPECT_EQ(view.patch(0).routeCount(), 0);
    const Patch second = view.patch(1);
    EXPECT_EQ(second.bytes(), bank.data() + 101);
    EXPECT_EQ(second.polyphony(), 9);
    EXPECT_EQ(second.route(0).source, 10);
    EXPECT_EQ(second.route(0).amount, 20);
    EXPECT_EQ(second.route(0).destination, 30);

    const uint8_t wide[4] = {0x04, 0x03, 0x02, 0x81};
    EXPECT_EQ(readLe32(wide), 0x81020304u);
}

TEST(PatchLayoutTest, GlobalParamsAreUnsignedBytes) {
    uint8_t bytes[23];
    for (int i = 0; i < 23; ++i) bytes[i] = static_cast<uint8_t>(i * 11);
    float out[23] = {};
    out[22] = -1.0f;
    GlobalParams::toFloats(bytes, out);
    for (int i = 0; i < 22; ++i) EXPECT_EQ(out[i], static_cast<float>(i * 11));
    EXPECT_EQ(out[22], -1.0f);  // the 23rd byte is not read
}

}  // namespace
}  // namespace velmora
