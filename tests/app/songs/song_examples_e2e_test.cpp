// Every song example of the documentation is a song that compiles and sounds: each
// block fenced as ```song in the format reference and in data/README.md is
// checked by the song compiler and rendered by --wav, and must sound, unclipped.
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "executable_fixture.h"

namespace velmora::testing {
namespace {

namespace fs = std::filesystem;

struct Example {
    std::string file;
    int line;  // of the opening fence
    std::string text;
};

std::vector<Example> songBlocks(const fs::path& document) {
    std::ifstream in(document);
    std::vector<Example> blocks;
    std::string line;
    int number = 0;
    bool inside = false;
    while (std::getline(in, line)) {
        ++number;
        if (!inside && line == "```song") {
            inside = true;
            blocks.push_back({document.filename().string(), number, ""});
        } else if (inside && line.rfind("```", 0) == 0) {
            inside = false;
        } else if (inside) {
            blocks.back().text += line + "\n";
        }
    }
    EXPECT_FALSE(inside) << document << ": a song block is never closed";
    return blocks;
}

// The largest sample of a 16-bit WAV, or -1 when it cannot be read.
int peakOf(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) return -1;
    std::vector<short> samples(static_cast<size_t>(info.frames * info.channels));
    sf_read_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(file);
    int peak = 0;
    for (short sample : samples) peak = std::max(peak, std::abs(static_cast<int>(sample)));
    return peak;
}

class SongExamples : public ExecutableTest {
protected:
    void SetUp() override {
        ExecutableTest::SetUp();
        songCompiler_ = fs::path(std::getenv("VELMORA_BINARY_DIR")) / "tools" / "velmora-songc";
        ASSERT_TRUE(fs::exists(songCompiler_)) << songCompiler_;
    }
    fs::path songCompiler_;
};

TEST_F(SongExamples, EveryDocumentedSongCompilesAndSounds) {
    const fs::path source = std::getenv("VELMORA_SOURCE_DIR");
    std::vector<Example> examples;
    for (const char* document : {"docs/song-format.md", "data/README.md"}) {
        const std::vector<Example> found = songBlocks(source / document);
        EXPECT_FALSE(found.empty()) << document << " has no song block";
        examples.insert(examples.end(), found.begin(), found.end());
    }
    for (size_t i = 0; i < examples.size(); ++i) {
        const Example& example = examples[i];
        SCOPED_TRACE(example.file + ":" + std::to_string(example.line));
        const std::string song = path(("example" + std::to_string(i) + ".song").c_str());
        std::ofstream(song) << example.text;
        ASSERT_EQ(runProgram(songCompiler_, "'" + song + "'"), 0) << read("stderr");
        const std::string wav = path(("example" + std::to_string(i) + ".wav").c_str());
        ASSERT_EQ(run("--song '" + song + "' --wav '" + wav + "' --seconds 8"), 0)
            << read("stderr");
        // Above about -30 dBFS: a note that sounds, not a stray sample; below the
        // output's clamp at 32600: an example that does not distort.
        const int peak = peakOf(wav);
        EXPECT_GT(peak, 1000) << "silent";
        EXPECT_LT(peak, 32600) << "clipped";
    }
}

// The frequency of a periodic stretch of a signal: the shortest lag between those
// of maxHz and minHz whose autocorrelation peak reaches 90 % of the highest (the
// multiples of the period peak as high), refined by a parabola.
double pitchOf(const std::vector<float>& mono, size_t from, size_t count, double minHz,
               double maxHz) {
    const size_t shortest = static_cast<size_t>(44100.0 / maxHz);
    const size_t longest = static_cast<size_t>(44100.0 / minHz) + 1;
    std::vector<double> correlation(longest + 2, 0.0);
    for (size_t lag = shortest - 1; lag <= longest + 1; ++lag) {
        for (size_t i = from; i < from + count; ++i)
            correlation[lag] += double(mono[i]) * double(mono[i + lag]);
    }
    double highest = 0.0;
    for (size_t lag = shortest; lag <= longest; ++lag)
        highest = std::max(highest, correlation[lag]);
    size_t best = shortest;
    for (size_t lag = shortest; lag <= longest; ++lag) {
        const bool peak =
            correlation[lag] >= correlation[lag - 1] && correlation[lag] >= correlation[lag + 1];
        if (peak && correlation[lag] >= 0.9 * highest) {
            best = lag;
            break;
        }
    }
    const double a = correlation[best - 1], b = correlation[best], c = correlation[best + 1];
    const double offset = 0.5 * (a - c) / (a - 2.0 * b + c);
    return 44100.0 / (double(best) + offset);
}

// The left channel of a 16-bit WAV as floats.
std::vector<float> leftOf(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) return {};
    std::vector<float> frames(static_cast<size_t>(info.frames * info.channels));
    sf_read_float(file, frames.data(), static_cast<sf_count_t>(frames.size()));
    sf_close(file);
    std::vector<float> left;
    for (size_t i = 0; i < frames.size(); i += static_cast<size_t>(info.channels))
        left.push_back(frames[i]);
    return left;
}

// The octave rule as the format reference states it: its first example plays
// note 60 at transpose 76, which must sound as middle C, 261.63 Hz (an octave
// off would be 130.8 or 523.3).
TEST_F(SongExamples, TheFirstExamplePlaysMiddleCAtItsPitch) {
    const fs::path source = std::getenv("VELMORA_SOURCE_DIR");
    const std::vector<Example> examples = songBlocks(source / "docs/song-format.md");
    ASSERT_FALSE(examples.empty());
    ASSERT_NE(examples[0].text.find("hit 1:1:0 60 100 120"), std::string::npos)
        << "the first example no longer starts with middle C";
    std::ofstream(path("first.song")) << examples[0].text;
    ASSERT_EQ(
        run("--song '" + path("first.song") + "' --wav '" + path("first.wav") + "' --seconds 1"), 0)
        << read("stderr");
    const std::vector<float> left = leftOf(path("first.wav"));
    ASSERT_GT(left.size(), 44100u / 2);
    // 50..350 ms: the first note, held (it is released at 469 ms).
    const double hz = pitchOf(left, 2205, 13230, 80.0, 1000.0);
    const double cents = 1200.0 * std::log2(hz / 261.6256);
    EXPECT_NEAR(cents, 0.0, 5.0) << hz << " Hz";
}

// scripts/solo-song keeps the named programs and silences every other one, even
// a patch whose velocity is routed to its gain.
TEST_F(SongExamples, SoloSongSilencesEveryOtherPatch) {
    const fs::path source = std::getenv("VELMORA_SOURCE_DIR");
    std::ofstream(path("velocity.song")) << R"(song
  ticks_per_quarter 128
  tempo 0 500000 4/4
globals
  master_low_pass 127
  delay_wet 64
  delay_feedback 64
  delay_mod_phase 64
patch 0
  pan 64
  transpose 64
  osc1_waveform 3
  osc1_coarse 64
  osc1_fine 64
  osc1_level 100
  amp_env_sustain 127
  amp_env_sustain_slope 64
  amp_env_release 60
  route velocity 127 amp_env_gain
  route controller_7 127 output_level
  delay_wet 64
  delay_feedback 64
  delay_mod_phase 64
  polyphony 2
patch 1
channel 0
  program 0 0
  hit 0 60 120 256
)";
    struct Case {
        const char* programs;
        bool sounds;
    };
    for (const Case& c : {Case{"0", true}, Case{"1", false}, Case{"1 2", false}}) {
        SCOPED_TRACE(c.programs);
        std::string arguments = "'";
        arguments += (source / "scripts" / "solo-song").string();
        arguments += "' '";
        arguments += path("velocity.song");
        arguments += "' ";
        arguments += c.programs;
        ASSERT_EQ(runProgram("/bin/bash", arguments), 0);
        fs::copy_file(path("stdout"), path("solo.song"), fs::copy_options::overwrite_existing);
        ASSERT_EQ(
            run("--song '" + path("solo.song") + "' --wav '" + path("solo.wav") + "' --seconds 2"),
            0)
            << read("stderr");
        if (c.sounds) {
            EXPECT_GT(peakOf(path("solo.wav")), 1000);
        } else {
            EXPECT_EQ(peakOf(path("solo.wav")), 0);
        }
    }
}

}  // namespace
}  // namespace velmora::testing
