// Channel strip: the aux buses between channels, sends after the effects with
// their gains, and the two effect orders.
#include "synth/channel_strip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "synth/dsp.h"
#include "synth_fixture.h"

namespace velmora::test {
namespace {

namespace cp = channelparam;

// ---------------------------------------------------------------------------
// Aux buses through the whole synthesizer

// Sender: plays a sine, silent in the master, all of it into aux bus 1.
PatchBuilder sender() {
    return PatchBuilder().channel(cp::kOutputLevel, 0).channel(cp::kAux1Send, 128);
}
// Receiver: no oscillator of its own (its voice only keeps the strip running),
// takes aux bus 1 back in.
PatchBuilder receiver() {
    return PatchBuilder().oscillator(0, 0, 0).channel(cp::kAux1Return, 128);
}

struct AuxCase {
    const char* name;
    uint8_t senderChannel;
    uint8_t receiverChannel;  // 0xFF: no receiver
    bool heard;
};

class ChannelStripAux : public ::testing::TestWithParam<AuxCase> {};

TEST_P(ChannelStripAux, LowerChannelsFeedHigherOnesInTheSameBlock) {
    const AuxCase& c = GetParam();
    SynthFixture f({PatchBuilder(), sender(), receiver()});
    std::vector<uint8_t> bytes = {static_cast<uint8_t>(0xC0 | c.senderChannel), 1,
                                  static_cast<uint8_t>(0x90 | c.senderChannel), 72, 127};
    if (c.receiverChannel != 0xFF) {
        bytes.insert(bytes.end(), {static_cast<uint8_t>(0xC0 | c.receiverChannel), 2,
                                   static_cast<uint8_t>(0x90 | c.receiverChannel), 60, 127});
    }
    f.send(bytes);
    const std::vector<float> firstBlock = f.render(128);
    const std::vector<float> later = f.render(4096);
    if (c.heard) {
        EXPECT_GT(peakOf(firstBlock), 0.01f);
        EXPECT_GT(peakOf(later), 0.15f);  // 0.71 pan * 0.6 send * 0.47 output
    } else {
        EXPECT_LT(peakOf(firstBlock), 1e-4f);
        EXPECT_LT(peakOf(later), 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(Routes, ChannelStripAux,
                         ::testing::Values(AuxCase{"SendOn3ReturnOn7", 3, 7, true},
                                           AuxCase{"SendOn7ReturnOn3", 7, 3, false},
                                           AuxCase{"OutputLevelZeroAlone", 3, 0xFF, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// One strip on its own

struct StripFixture {
    std::vector<float> left = std::vector<float>(2048), right = std::vector<float>(2048);
    std::vector<float> master = std::vector<float>(2 * 128), reverb = std::vector<float>(128),
                       delay = std::vector<float>(128), aux1 = std::vector<float>(2 * 128),
                       aux2 = std::vector<float>(2 * 128);
    std::unique_ptr<ChannelStrip> strip = std::make_unique<ChannelStrip>();
    float q[cp::kCount];

    StripFixture() {
        dsp::setSampleRate(44100);
        std::memset(static_cast<void*>(strip.get()), 0, sizeof(ChannelStrip));
        strip->reset(left.data(), right.data());
        const PatchBuilder defaults;
        for (int j = 0; j < cp::kCount; ++j) q[j] = defaults.bytes()[cp::kFirstByte + j];
    }
    void setup() { strip->setup(q); }
    MixBuses buses() {
        return MixBuses{master.data(), reverb.data(), delay.data(), aux1.data(), aux2.data()};
    }
    void process(std::vector<float>& channel) {
        const MixBuses b = buses();
        strip->process(channel.data(), static_cast<uint32_t>(channel.size() / 2), b);
    }
};

TEST(ChannelStrip, SendsAreTakenAfterTheEffectsWithTheirGains) {
    StripFixture f;
    f.q[cp::kOutputLevel] = 64;
    f.q[cp::kReverbSend] = 64;
    f.q[cp::kDelaySend] = 128;
    f.q[cp::kAux2Send] = 32;
    f.q[cp::kShaper] = 2;       // clip at +-1, level amount / 128
    f.q[cp::kShaper + 2] = 64;  // level 0.5
    f.setup();
    std::vector<float> channel = {4.0f, -4.0f, 4.0f, 4.0f};
    f.process(channel);
    const float output = 64.0f / 128.0f * 0.6f;
    // Frame 0 passes the DC blockers unchanged; the clip halves it to +-0.5.
    EXPECT_FLOAT_EQ(channel[0], 0.5f);
    EXPECT_FLOAT_EQ(channel[1], -0.5f);
    EXPECT_FLOAT_EQ(f.master[0], 0.5f * output);
    EXPECT_FLOAT_EQ(f.reverb[0], 0.0f);  // left + right cancel
    EXPECT_NEAR(f.reverb[1], (channel[2] + channel[3]) * (0.5f * 0.6f * output), 1e-7f);
    EXPECT_NEAR(f.delay[1], (channel[2] + channel[3]) * (0.6f * output), 1e-7f);
    EXPECT_FLOAT_EQ(f.aux2[0], 0.5f * 0.25f * 0.6f);  // no output level in aux sends
    EXPECT_EQ(f.aux1[0], 0.0f);
}

TEST(ChannelStrip, EffectOrderOnePutsTheDelayBeforeTheShaper) {
    // Half-wet delay and a clip at +-1: the shaper either clips the input before
    // the dry/wet mix halves it (order 0) or clips the halved mix (order 1).
    for (int order : {0, 1}) {
        StripFixture f;
        f.q[cp::kEffectOrder] = static_cast<float>(order);
        f.q[cp::kShaper] = 2;
        f.q[cp::kDelay] = 96;      // wet 0.5, dry 0.5
        f.q[cp::kDelay + 2] = 16;  // 128 samples left
        f.q[cp::kDelay + 3] = 16;
        f.setup();
        std::vector<float> channel(2 * 128, 0.0f);
        channel[0] = channel[1] = 4.0f;
        f.process(channel);
        const float expected = order == 0 ? 0.5f : 1.0f;
        EXPECT_NEAR(channel[0], expected, 1e-4f) << "order " << order;
        EXPECT_NEAR(channel[1], expected, 1e-4f) << "order " << order;
    }
}

TEST(ChannelStrip, ReturnsAddTheAuxBusesBeforeTheEffects) {
    StripFixture f;
    f.q[cp::kAux1Return] = 64;
    f.q[cp::kAux2Return] = 128;
    f.setup();
    f.aux1[0] = 0.4f;
    f.aux2[1] = 0.2f;
    std::vector<float> channel = {0.1f, 0.0f};
    f.process(channel);
    EXPECT_FLOAT_EQ(channel[0], 0.1f + 0.2f);
    EXPECT_FLOAT_EQ(channel[1], 0.2f);
}

TEST(ChannelStrip, StagesGiveExactlyTheirOwnResultsOneAfterAnother) {
    // The strip runs its stages over short slices in turn, and two DC blockers
    // with nothing between them in one walk: the result must be, to the bit,
    // each stage over the whole block after the other.
    struct Case {
        const char* name;
        float shaper, compressor, bassShelf, order;
    };
    for (const Case c : {Case{"blockers meet", 0, 0, 0, 0}, Case{"filter shaper", 5, 0, 0, 0},
                         Case{"compressor", 0, 1, 0, 0}, Case{"bass shelf", 0, 0, 90, 0},
                         Case{"delay first", 0, 0, 0, 1}, Case{"ladder, all on", 10, 3, 40, 1}}) {
        StripFixture f;
        f.q[cp::kShaper] = c.shaper;
        f.q[cp::kShaper + 1] = 70;
        f.q[cp::kShaper + 2] = 60;
        f.q[cp::kCompressor] = c.compressor;
        f.q[cp::kCompressor + 4] = 40;
        f.q[cp::kBassShelf] = c.bassShelf;
        f.q[cp::kEffectOrder] = c.order;
        f.q[cp::kDelay] = 96;
        f.q[cp::kDelay + 1] = 90;
        f.q[cp::kDelay + 2] = 3;
        f.q[cp::kDelay + 3] = 5;
        f.setup();
        auto stages = std::make_unique<ChannelStrip>(*f.strip);
        std::vector<float> left(2048), right(2048);
        stages->delay.init(left.data(), right.data(), 2047);
        for (int block = 0; block < 4; ++block) {
            std::vector<float> channel(2 * 128);
            for (size_t i = 0; i < channel.size(); ++i) {
                channel[i] = 0.7f * std::sin(0.05f * static_cast<float>(i + 256 * block)) +
                             (i % 2 ? 0.2f : -0.1f);
            }
            std::vector<float> expected = channel;
            f.process(channel);
            ChannelStrip& s = *stages;
            s.dcBlocker1.process(expected.data(), 128);
            s.compressor.process(expected.data(), 128);
            s.bassShelf.process(expected.data(), 128);
            if (s.effectOrder == 0) {
                s.shaper.processStereo(expected.data(), 128);
                s.dcBlocker2.process(expected.data(), 128);
                s.delay.processChannel(expected.data(), 128);
            } else {
                s.delay.processChannel(expected.data(), 128);
                s.shaper.processStereo(expected.data(), 128);
                s.dcBlocker2.process(expected.data(), 128);
            }
            for (size_t i = 0; i < channel.size(); ++i) {
                ASSERT_EQ(std::memcmp(&channel[i], &expected[i], sizeof(float)), 0)
                    << c.name << " block " << block << " sample " << i << ": " << channel[i]
                    << " against " << expected[i];
            }
        }
    }
}

}  // namespace
}  // namespace velmora::test
