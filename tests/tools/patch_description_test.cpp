// The figures the song tool prints for a program match what the synthesizer
// plays: attack times and filter corners measured on rendered notes.
#include "patch_description.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include "formats/song_file.h"
#include "signal_measure.h"
#include "synth_fixture.h"

namespace velmora {
namespace {

using test::PatchBuilder;
using test::SynthFixture;

// The number after `key` in the description, e.g. "attack" in "attack 12.3 ms".
double figureAfter(const std::string& text, const std::string& key) {
    // Builds the pattern from `key`, a space and a run of sign, digit and point characters, so
    // `key` is read as regex syntax. "attack 12.3 ms" with key "attack" gives 12.3. With no match
    // it records a failure and returns NaN instead of calling stod, so any later EXPECT_NEAR on it
    // fails.
    std::smatch match;
    const std::regex pattern(key + " ([-+0-9.]+)");
    EXPECT_TRUE(std::regex_search(text, match, pattern)) << key << " missing in\n" << text;
    return match.empty() ? NAN : std::stod(match[1]);
}

std::string describe(const PatchBuilder& patch) {
    // 0.5 s a beat is 120 bpm, which moves only the figures given in beats.
    return describeProgram(Patch(patch.bytes().data()), 0.5);
}

// Left channel of a note held for `frames` on program 0.
std::vector<float> renderNote(const PatchBuilder& patch, uint8_t note, uint32_t frames) {
    SynthFixture fixture({patch});
    // Program change to 0, then note-on for `note` at velocity 127, both on the first MIDI
    // channel.
    fixture.send({0xC0, 0, 0x90, note, 127});
    const std::vector<float> stereo = fixture.render(frames);
    std::vector<float> left(frames);
    // The render is interleaved stereo, 2 × frames floats, so the left samples are the even ones.
    for (uint32_t i = 0; i < frames; ++i) left[i] = stereo[2 * i];
    return left;
}

TEST(PatchDescription, AttackTimeIsWhenTheRenderedNoteReachesItsPeak) {
    for (uint8_t attack : {40, 70, 100}) {
        SCOPED_TRACE(static_cast<int>(attack));
        PatchBuilder patch;
        patch.ampEnvelope(attack, 0, 128, 64, 0, 128);
        const double describedMs = figureAfter(describe(patch), "amp envelope: attack");
        const std::vector<float> x = renderNote(patch, 69, 44100 * 3);
        const float peak = test::peakOf(x);
        // The first cycle of the 220 Hz sine whose peak is within 1 % of the held level.
        size_t reached = 0;
        // A 220 Hz cycle spans about 200.5 samples, so each 201-sample window holds one full peak,
        // and the window moves in 50-sample (1.1 ms) steps. If the level is never reached,
        // `reached` runs past the render and the figure comes out near 3000 ms.
        while (reached < x.size() && test::peakOf(x, reached, reached + 201) < 0.99f * peak) {
            reached += 50;
        }
        const double measuredMs = 1000.0 * reached / test::kSampleRate;
        // The tolerance is 5 % plus 6 ms: a described 100 ms accepts 89 to 111 ms. The fixed part
        // absorbs the step and the window length.
        EXPECT_NEAR(measuredMs, describedMs, 0.05 * describedMs + 6.0);
    }
}

TEST(PatchDescription, LowPassCornerSplitsPassedFromCutNotes) {
    struct Case {
        uint8_t mode, cutoff;
    };
    // Modes 1 and 6 are the state-variable and ladder low-passes in the description's filter
    // table.
    for (const Case c : {Case{1, 70}, Case{1, 90}, Case{6, 75}, Case{6, 95}}) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.cutoff));
        // A quiet sine (-20 dB): the ladder saturates near full scale.
        PatchBuilder plain;
        plain.oscillator(0, 3, 13);
        // The copy keeps the oscillator, so the two renders differ only in filter 1's mode and
        // cutoff bytes.
        PatchBuilder filtered = plain;
        filtered.voice(voiceparam::kFilter1, c.mode).voice(voiceparam::kFilter1 + 1, c.cutoff);
        const double cornerHz = figureAfter(describe(filtered), "-3 dB at");
        // Through the filter against without it, relative to the pass band at note 40.
        const auto throughFilterDb = [&](uint8_t note) {
            const std::vector<float> in = renderNote(plain, note, 16384);
            const std::vector<float> out = renderNote(filtered, note, 16384);
            // RMS over the second half only, after the note's onset. Dividing by the unfiltered
            // render cancels the oscillator and envelope levels.
            return 20.0 * std::log10(test::rms(out.data() + 8192, 8192) /
                                     test::rms(in.data() + 8192, 8192));
        };
        // Note 40 is about 41.2 Hz; every other gain is taken against it.
        const double passBandDb = throughFilterDb(40);
        const auto gainDb = [&](uint8_t note) { return throughFilterDb(note) - passBandDb; };
        const auto noteOf = [](double hz) { return 69.0 + 12.0 * std::log2(hz / 220.0); };
        // The notes sit at or beyond 0.8× and 1.25× the corner. For a 1000 Hz corner, 800 Hz is
        // note 91.35, floored to 91, and 1250 Hz is note 99.07, ceiled to 100.
        const auto below = static_cast<uint8_t>(std::floor(noteOf(0.8 * cornerHz)));
        const auto above = static_cast<uint8_t>(std::ceil(noteOf(1.25 * cornerHz)));
        EXPECT_GT(gainDb(below), -3.0) << "note " << int(below) << " under " << cornerHz << " Hz";
        EXPECT_LT(gainDb(above), -3.0) << "note " << int(above) << " over " << cornerHz << " Hz";
    }
}

TEST(PatchDescription, SmallSongHasGlobalsAndEveryProgramInUnits) {
    const char* dir = std::getenv("VELMORA_SOURCE_DIR");
    const std::filesystem::path song =
        std::filesystem::path(dir != nullptr ? dir : ".") / "examples/small.song";
    std::string error;
    const auto image = loadSongFile(song.string(), error);
    ASSERT_TRUE(image) << error;
    SongLayout layout;
    ASSERT_TRUE(readSongImage(image->data(), image->size(), layout, &error)) << error;
    const std::string text = describeSong(layout);
    // printf writes NaN as nan or -nan; \b keeps longer words from matching.
    EXPECT_FALSE(std::regex_search(text, std::regex("\\bnan\\b"))) << text;
    for (const char* line : {"\nglobals\n", "  reverb: tail to -60 dB ", "  master compressor: ",
                             "lookahead delay ", "first tempo 120.00 bpm"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
    const uint32_t programs = readLe32(layout.bank) / 4;
    ASSERT_GT(programs, 0u);
    for (uint32_t p = 0; p < programs; ++p) {
        // The newline keeps "program 1" from matching the header of program 10.
        const size_t at = text.find("program " + std::to_string(p) + "\n");
        ASSERT_NE(at, std::string::npos) << p;
        // The block runs to the next "program " or, for the last program, to the end, because
        // substr clamps the npos length.
        const std::string block = text.substr(at, text.find("program ", at + 1) - at);
        for (const char* key : {"Hz", "ms", "dB", "cents", "beats", "amp envelope: attack",
                                "filter 1: ", "channel compressor: "}) {
            EXPECT_NE(block.find(key), std::string::npos) << "program " << p << ": " << key;
        }
    }
}

}  // namespace
}  // namespace velmora
