// The sequencer bank in examples/ plays in tune: one note per melodic program,
// rendered by the song player, measured at its fundamental against equal
// temperament on MIDI's note numbers (note 69 at 440 Hz).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "formats/song_file.h"
#include "song/song_data.h"
#include "music/song_player.h"

namespace velmora {
namespace {

constexpr uint32_t kRate = 44100;

std::filesystem::path sourceDir() {
    const char* dir = std::getenv("VELMORA_SOURCE_DIR");
    return dir != nullptr ? dir : ".";
}

// The bank's song with one note on channel 0, held for two seconds.
std::vector<uint8_t> oneNote(const SongData& bank, uint8_t program, uint8_t note) {
    SongData song = bank;
    for (ChannelData& channel : song.channels) channel = ChannelData{};
    ChannelData& c = song.channels[0];
    c.programs = {{0, program, 0}};
    c.controllers[6] = {{0, 100, 0}};
    c.notes = {{0, note, 100}, {384, note, 0}};  // 96 ticks per quarter at 120 bpm: 2 s
    song.lengthTicks = 480;
    std::vector<uint8_t> image;
    std::string error;
    EXPECT_TRUE(encodeSong(song, image, &error)) << error;
    return image;
}

std::vector<float> renderMono(const std::vector<uint8_t>& image, double seconds) {
    auto player = std::make_unique<SongPlayer>();
    player->setUnitsPerSecond(1000);
    EXPECT_TRUE(player->load(image.data(), image.size(), kRate));
    player->seek(0);
    std::vector<float> frames(2 * 4096);
    std::vector<float> mono;
    while (mono.size() < seconds * kRate) {
        player->render(frames.data(), 4096);
        for (size_t i = 0; i < 4096; ++i)
            mono.push_back(0.5f * (frames[2 * i] + frames[2 * i + 1]));
    }
    return mono;
}

// The squared difference of the signal with itself `lag` samples later.
double difference(const std::vector<float>& x, size_t from, size_t length, size_t lag) {
    double sum = 0.0;
    for (size_t i = from; i < from + length; ++i) {
        const double d = double{x[i]} - double{x[i + lag]};
        sum += d * d;
    }
    return sum;
}

// The fundamental in Hz: the first lag whose normalised difference dips below a
// threshold is the period (so a tone an octave too low is caught, its half
// period does not repeat); that period is then refined on the lag of many
// periods, to a small fraction of a cent.
double fundamental(const std::vector<float>& x, size_t from, size_t length, size_t maxLag) {
    std::vector<double> d(maxLag + 1, 0.0);
    double running = 0.0;
    size_t period = 0;
    for (size_t lag = 1; lag <= maxLag; ++lag) {
        d[lag] = difference(x, from, length, lag);
        running += d[lag];
        const double normalised = d[lag] * lag / running;
        if (period == 0 && normalised < 0.1 && lag > 2) period = lag;
        if (period != 0 && lag > period && d[lag] > d[lag - 1]) {
            period = lag - 1;
            break;
        }
    }
    if (period == 0) return 0.0;
    // The period to a fraction of a sample at one lag, then at lags of more and
    // more periods, each found near where the previous estimate puts it.
    double estimate = static_cast<double>(period);
    for (const size_t cycles : {1, 4, 16, 48}) {
        size_t lag = static_cast<size_t>(std::lround(estimate * cycles));
        for (int step = 0; step < 16; ++step) {
            if (difference(x, from, length, lag + 1) < difference(x, from, length, lag)) {
                ++lag;
            } else if (difference(x, from, length, lag - 1) < difference(x, from, length, lag)) {
                --lag;
            } else {
                break;
            }
        }
        const double a = difference(x, from, length, lag - 1);
        const double b = difference(x, from, length, lag);
        const double c = difference(x, from, length, lag + 1);
        const double offset = 0.5 * (a - c) / (a - 2.0 * b + c);
        estimate = (static_cast<double>(lag) + offset) / static_cast<double>(cycles);
    }
    return kRate / estimate;
}

TEST(SequencerBankTest, EveryMelodicProgramIsInTune) {
    std::string error;
    const auto image =
        loadSongFile((sourceDir() / "examples" / "sequencer_bank.song").string(), error);
    ASSERT_TRUE(image) << error;
    SongData bank;
    ASSERT_TRUE(decodeSong(image->data(), image->size(), bank, &error)) << error;
    struct Case {
        const char* name;
        uint8_t program;
        uint8_t note;
    };
    const Case cases[] = {{"keys", 0, 69}, {"bass", 1, 45}, {"pad", 2, 60}, {"lead", 3, 72}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<float> sound = renderMono(oneNote(bank, c.program, c.note), 1.5);
        const double expected = 440.0 * std::pow(2.0, (c.note - 69) / 12.0);
        // From 0.6 s, after the slowest attack, 8192 samples; lags up to three
        // times the expected period.
        const size_t maxLag = static_cast<size_t>(3.0 * kRate / expected);
        const double measured = fundamental(sound, kRate * 6 / 10, 8192, maxLag);
        ASSERT_GT(measured, 0.0) << "no period found";
        const double cents = 1200.0 * std::log2(measured / expected);
        RecordProperty(std::string(c.name) + "_cents", std::to_string(cents));
        EXPECT_LT(std::abs(cents), 5.0) << measured << " Hz for " << expected << " Hz";
    }
}

}  // namespace
}  // namespace velmora
