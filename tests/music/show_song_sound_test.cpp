// The show's song as sound: the kit's two notes are two instruments (a kick low
// in the bass, a bright snare), and the mix stays inside the output's clamp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

#include "../synth/signal_measure.h"
#include "dsp/pcm16.h"
#include "song/show_song.h"
#include "song/song_image.h"
#include "music/song_player.h"

namespace velmora {
namespace {

constexpr uint32_t kRate = 44100;
constexpr uint32_t kSeconds = 60;
constexpr size_t kHitFrames = kRate / 10;  // the first 100 ms after a note-on

// The start of a song rendered (mono, the mean of both sides), its peak, and the
// frame of every note-on of the kit's channel.
struct Rendered {
    std::vector<float> mono;
    float peak = 0.0f;
    std::vector<uint64_t> kicks, snares;
};

// Parses the message buffers the player sends for note-ons on channel 4.
void collectKitNotes(void* context, const uint8_t* bytes, size_t length, uint64_t frame) {
    Rendered& out = *static_cast<Rendered*>(context);
    uint8_t status = 0;
    for (size_t i = 0; i < length; ++i) {
        if (bytes[i] & 0x80) {
            status = bytes[i];
            continue;
        }
        const int dataBytes = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
        if (status == 0x94 && i + 1 < length && bytes[i + 1] > 0) {
            (bytes[i] == 36 ? out.kicks : out.snares).push_back(frame);
        }
        i += dataBytes - 1;
    }
}

Rendered render(const std::vector<uint8_t>& image, uint32_t seconds = kSeconds) {
    Rendered out;
    auto player = std::make_unique<SongPlayer>();
    player->setUnitsPerSecond(1000);
    player->setMessageObserver(&collectKitNotes, &out);
    EXPECT_TRUE(player->load(image.data(), image.size(), kRate));
    player->seek(0);
    std::vector<float> frames(2 * 4096);
    out.mono.reserve(size_t{seconds} * kRate);
    for (uint32_t done = 0; done < seconds * kRate; done += 4096) {
        player->render(frames.data(), 4096);
        for (size_t i = 0; i < 4096; ++i) {
            out.peak = std::max({out.peak, std::abs(frames[2 * i]), std::abs(frames[2 * i + 1])});
            out.mono.push_back(0.5f * (frames[2 * i] + frames[2 * i + 1]));
        }
    }
    return out;
}

// The embedded song with the patches of the listed programs silenced: amplitude
// envelope gain 0, and the routes that would raise it (velocity, say) set to amount
// 64, which adds nothing.
std::vector<uint8_t> showSongWithout(std::initializer_list<uint32_t> silenced, SongLayout& layout) {
    std::vector<uint8_t> image(kShowSong, kShowSong + kShowSongSize);
    EXPECT_TRUE(readSongImage(image.data(), image.size(), layout));
    uint8_t* bank = image.data() + (layout.bank - image.data());
    for (uint32_t program : silenced) {
        uint8_t* patch = bank + readU32(bank + 4 * program);
        patch[37] = 0;
        for (int r = 0; r < patch[89]; ++r) {
            uint8_t* route = patch + 90 + 3 * r;
            if (route[2] == 37) route[1] = 64;
        }
    }
    return image;
}

// Only the kit sounds, so the measured hits hold nothing else.
std::vector<uint8_t> kitOnly() {
    SongLayout layout;
    return showSongWithout({0, 1, 2, 3, 5, 6}, layout);
}

struct HitSpectrum {
    double below150;  // share of the energy
    double above1k;
    double centroidHz;
};

HitSpectrum measureHit(const std::vector<float>& mono, uint64_t frame) {
    std::vector<float> hit(8192, 0.0f);  // 100 ms, zero-padded
    std::copy_n(mono.begin() + static_cast<std::ptrdiff_t>(frame), kHitFrames, hit.begin());
    const std::vector<double> power = test::powerSpectrum(hit.data(), hit.size(), false);
    double total = 0, low = 0, high = 0, moment = 0;
    for (size_t k = 0; k < power.size(); ++k) {
        const double hz = k * double{kRate} / 8192.0;
        total += power[k];
        moment += power[k] * hz;
        if (hz < 150.0) low += power[k];
        if (hz > 1000.0) high += power[k];
    }
    return {low / total, high / total, moment / total};
}

TEST(ShowSongSound, KickIsALowThumpAndSnareABrightCrackOnEveryHit) {
    const Rendered kit = render(kitOnly());
    // Hits whose 100 ms lie inside the render: the first 60 s hold dozens of each.
    auto inside = [&](std::vector<uint64_t> frames) {
        std::erase_if(frames, [&](uint64_t f) { return f + kHitFrames > kit.mono.size(); });
        return frames;
    };
    const std::vector<uint64_t> kicks = inside(kit.kicks), snares = inside(kit.snares);
    ASSERT_GE(kicks.size(), 50u);
    ASSERT_GE(snares.size(), 20u);

    for (uint64_t frame : kicks) {
        const HitSpectrum s = measureHit(kit.mono, frame);
        EXPECT_GE(s.below150, 0.9) << "kick at frame " << frame;
        EXPECT_LT(s.centroidHz, 150.0) << "kick at frame " << frame;
        // The thump's pitch has settled in the audible bass by 50 to 130 ms: the
        // strongest component there (the snare's tail may ring under it).
        std::vector<float> tail(8192, 0.0f);
        std::copy_n(kit.mono.begin() + static_cast<std::ptrdiff_t>(frame + kRate / 20),
                    kRate * 8 / 100, tail.begin());
        const std::vector<double> power = test::powerSpectrum(tail.data(), tail.size(), false);
        const double hz =
            static_cast<double>(std::max_element(power.begin(), power.end()) - power.begin()) *
            kRate / 8192.0;
        EXPECT_GT(hz, 40.0) << "kick at frame " << frame;
        EXPECT_LT(hz, 80.0) << "kick at frame " << frame;
    }
    for (uint64_t frame : snares) {
        const HitSpectrum s = measureHit(kit.mono, frame);
        EXPECT_GE(s.above1k, 0.7) << "snare at frame " << frame;
        EXPECT_GT(s.centroidHz, 1500.0) << "snare at frame " << frame;
    }
}

// Program 0, the keys, is where General MIDI keys go when the show's song lends its
// patches: it must sound on whatever channel selects it, chords included.
TEST(ShowSongSound, TheKeysSoundOnAnyChannelThatSelectsThem) {
    // The pad's channel switched to program 0 and the keys' own channel to the
    // (silenced) bass, through their program records' bytes; every other patch silent.
    SongLayout layout;
    std::vector<uint8_t> image = showSongWithout({1, 2, 3, 4, 5, 6}, layout);
    const StreamRef& pad = layout.channels[6].program;
    const StreamRef& keys = layout.channels[3].program;
    ASSERT_EQ(pad.byte(3, 0), 2);
    ASSERT_EQ(keys.byte(3, 0), 0);
    image[pad.data + 3 * pad.count - image.data()] = 0;
    image[keys.data + 3 * keys.count - image.data()] = 1;
    const Rendered spare = render(image, 30);
    EXPECT_GT(spare.peak, 0.05f);
    EXPECT_LT(spare.peak * kPcm16Gain, static_cast<float>(kPcm16Limit));
    // It sounds at each of the pad's notes, not only once.
    int soundingSeconds = 0;
    for (size_t s = 0; s + kRate <= spare.mono.size(); s += kRate) {
        const double level = test::rms(spare.mono.data() + s, kRate);
        if (level > 0.005) ++soundingSeconds;
    }
    EXPECT_GE(soundingSeconds, 5);
}

TEST(ShowSongSound, TheMixStaysInsideTheOutputClamp) {
    const Rendered mix = render(std::vector<uint8_t>(kShowSong, kShowSong + kShowSongSize));
    EXPECT_GT(mix.peak, 0.5f) << "the mix is far quieter than it should be";
    EXPECT_LT(mix.peak * kPcm16Gain, static_cast<float>(kPcm16Limit));
}

TEST(ShowSongSound, ThePlayerKeepsTheMetersOffAcrossSeeksWhenAsked) {
    const std::vector<uint8_t> image(kShowSong, kShowSong + kShowSongSize);
    for (const bool on : {true, false}) {
        auto player = std::make_unique<SongPlayer>();
        player->setUnitsPerSecond(1000);
        player->setSynthMeters(on);
        ASSERT_TRUE(player->load(image.data(), image.size(), kRate));
        player->seek(20000);  // a seek starts a fresh synthesizer
        std::vector<float> frames(2 * 4096);
        for (int i = 0; i < 8; ++i) player->render(frames.data(), 4096);
        float left, right;
        player->synth().masterLevel(&left, &right);
        if (on) {
            EXPECT_GT(left, 0.01f);
        } else {
            EXPECT_EQ(left, 0.0f);
            EXPECT_EQ(right, 0.0f);
        }
    }
}

}  // namespace
}  // namespace velmora
