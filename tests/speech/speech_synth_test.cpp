// Speech synthesizer hooks and filter: controllers, holding a sound, and what the
// filter bank does to real signals.
#include "speech/speech_synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "speech/resonator.h"
#include "speech_fixture.h"

namespace velmora::testing {
namespace {

// Frames per block; render buffers are interleaved stereo, 2 * kBlock floats with left at even
// indices.
constexpr int kBlock = 128;

// A vector copy lets whole coefficient sets be compared with == and keeps a snapshot past later
// ticks.
std::vector<float> coefficients(const float* c) {
    return std::vector<float>(c, c + SpeechSynth::kCoefficientCount);
}

using SpeechControllers = SpeechTest;

// Values 0 to 62 pick that slot and keep speed 3; from 63 up the text stays on slot 0 and the
// speed changes, 63 and 64 giving 1 and 127 giving 64.
TEST_F(SpeechControllers, ControllerFourSelectsATextOrSetsTheSpeed) {
    std::vector<std::string> names(SpeechSynth::kTextSlots);
    for (int i = 0; i < SpeechSynth::kTextSlots; ++i) names[i] = "text" + std::to_string(i);
    struct Case {
        int value;
        int slot;  // -1: the text stays slot 0
        int speed;
    };
    const Case cases[] = {{62, 62, 3}, {1, 1, 3},     {0, 0, 3},
                          {64, -1, 1}, {127, -1, 64}, {63, -1, 1}};
    for (const Case& c : cases) {
        restart();
        for (int i = 0; i < SpeechSynth::kTextSlots; ++i) slots[i] = names[i].c_str();
        speech.setTexts(slots.data());
        speech.controller(4, c.value);
        // EXPECT_EQ compares the char pointers, so the synthesizer must point into the selected
        // slot's own string, not a copy of it.
        const char* expected = slots[c.slot < 0 ? 0 : c.slot];
        EXPECT_EQ(speech.textStart(), expected) << c.value;
        EXPECT_EQ(speech.cursor(), expected) << c.value;
        EXPECT_EQ(speech.speed(), c.speed) << c.value;
    }
}

// The expected scales fit 2^((value - 64) / 128): 0 gives 2^-0.5 = 0.7071 and 127 gives 2^(63/128)
// = 1.4066.
TEST_F(SpeechControllers, ControllerFiveScalesTheFormants) {
    struct Case {
        int value;
        float scale;
    };
    for (const Case& c : {Case{64, 1.0f}, Case{0, 0.70710678f}, Case{127, 1.40657604f}}) {
        restart();
        speech.controller(5, c.value);
        EXPECT_NEAR(speech.formantScale(), c.scale, 1e-5f) << c.value;

        // "aa" after the pause jumps to its own values: F1 790 Hz, bandwidth 60, level 64.
        speak("aa");
        // One tick moves from the pause to "aa"; F1's three coefficients sit at indices 3 to 5 of
        // the target set.
        speech.tick();
        float expected[3];
        // Only the frequency takes the scale; bandwidth and level gain pass unchanged.
        speech::designResonator(790.0f * speech.formantScale(), 60.0f, speech::levelToGain(64.0f),
                                expected);
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(speech.targetCoefficients()[3 + i], expected[i]) << c.value;
        }
    }
}

TEST_F(SpeechControllers, OtherNumbersChangeNothing) {
    speak("aa");
    // Value 100 would set the speed under controller 4 and raise the scale under 5; under these
    // numbers nothing may change.
    for (int number : {1, 2, 3, 6, 7}) speech.controller(number, 100);
    EXPECT_EQ(speech.speed(), 3);
    EXPECT_EQ(speech.formantScale(), 1.0f);
    EXPECT_EQ(speech.textStart(), slots[0]);
}

TEST_F(SpeechControllers, SelectionResetsToThePauseButKeepsAPendingWait) {
    // The pause's own values, as the empty text plays them.
    SpeechSynth silent = speech;
    const char* empty[SpeechSynth::kTextSlots] = {""};
    silent.setTexts(empty);
    silent.tick();
    const std::vector<float> pause = coefficients(silent.targetCoefficients());

    slots[1] = "ax";
    // "!" makes the synthesizer wait for a note-on after "aa"; one rendered block moves the
    // current set off the pause, which the assert confirms so the later equality means something.
    speak("aa!iy");
    ASSERT_GT(tickUntil([&] { return speech.waitingForNoteOn(); }), 0);
    std::vector<float> frames(2 * kBlock, 0.1f);
    speech.render(frames.data(), kBlock);
    ASSERT_NE(coefficients(speech.currentCoefficients()), pause);

    // Selecting slot 1 snaps current and target straight to the pause, record 18, with no glide,
    // yet the wait from "!" survives the switch.
    speech.controller(4, 1);
    EXPECT_EQ(coefficients(speech.currentCoefficients()), pause);
    EXPECT_EQ(coefficients(speech.targetCoefficients()), pause);
    EXPECT_EQ(speech.currentRecord(), 18);
    EXPECT_TRUE(speech.waitingForNoteOn());

    // The new text starts only after this note-on; its first record, 0, is the "ax" of slot 1.
    speech.noteOn();
    ASSERT_GT(tickUntil([&] { return speech.currentRecord() != 18; }), 0);
    EXPECT_EQ(speech.currentRecord(), 0);  // "ax" from the new text
}

class SpeechFilter : public SpeechTest {
protected:
    // One synthesizer block: the machine, then the filter over input.
    std::vector<float> block(const std::vector<float>& monoInput) {
        // Ticking first lets render use the targets set for this block.
        speech.tick();
        std::vector<float> frames(2 * kBlock);
        // Render works in place, so the returned buffer holds the filtered output.
        for (int n = 0; n < kBlock; ++n) frames[2 * n] = frames[2 * n + 1] = monoInput[n];
        speech.render(frames.data(), kBlock);
        return frames;
    }

    // Left channel of blockCount blocks of a 100 Hz sawtooth.
    std::vector<float> sawtooth(int blockCount) {
        std::vector<float> out;
        std::vector<float> input(kBlock);
        for (int b = 0; b < blockCount; ++b) {
            for (int n = 0; n < kBlock; ++n) {
                // phase_ carries over between blocks and calls, so the wave has no seams; one
                // period is 441 samples.
                input[n] = 2.0f * std::fmod(phase_, 1.0f) - 1.0f;
                phase_ += 100.0f / 44100.0f;
                if (phase_ >= 1.0f) phase_ -= 1.0f;
            }
            const std::vector<float> frames = block(input);
            for (int n = 0; n < kBlock; ++n) out.push_back(frames[2 * n]);
        }
        return out;
    }

    // restart() leaves phase_ alone; tests that restart reset it themselves.
    float phase_ = 0.0f;
};

// Without a note-off the wait from "_" never ends; over 20 blocks the current set must stay on
// target, within a tolerance scaled by each value's size, and the record on 4.
TEST_F(SpeechFilter, GlidesToTheTargetsAndHoldsThemWhileWaiting) {
    speak("aa_iy");
    ASSERT_GT(tickUntil([&] { return speech.waitingForNoteOff(); }), 0);
    std::vector<float> frames(2 * kBlock, 0.25f);
    for (int b = 0; b < 20; ++b) {
        speech.tick();
        speech.render(frames.data(), kBlock);
        for (int i = 0; i < SpeechSynth::kCoefficientCount; ++i) {
            const float target = speech.targetCoefficients()[i];
            ASSERT_NEAR(speech.currentCoefficients()[i], target, 1e-5f * (1.0f + std::fabs(target)))
                << "block " << b << " coefficient " << i;
        }
        ASSERT_EQ(speech.currentRecord(), 4);
    }
}

TEST_F(SpeechFilter, RenderingNoFramesChangesNothing) {
    speak("aa");
    // twin is an exact copy, so any state change from the zero-frame render would show as unequal
    // outputs, compared bit for bit.
    SpeechSynth twin = speech;
    std::vector<float> a(2 * kBlock);
    std::vector<float> b(2 * kBlock);
    for (int n = 0; n < 2 * kBlock; ++n) a[n] = b[n] = std::sin(0.05f * n);
    speech.tick();
    twin.tick();
    std::vector<float> untouched = {1.0f, 2.0f};
    speech.render(untouched.data(), 0);
    EXPECT_EQ(untouched, (std::vector<float>{1.0f, 2.0f}));
    speech.render(a.data(), kBlock);
    twin.render(b.data(), kBlock);
    EXPECT_EQ(a, b);
}

TEST_F(SpeechFilter, StaysBoundedOnWhiteNoiseThroughTheShowText) {
    speak("!DHAX_ !kwIH_k !br4AH_UHn !fAA_ks !jAH_mps !OW!vER_ !DHAX_ !lEY!zIY_ !dAA_g ");
    // Seed 7 keeps the noise, and any failure, reproducible.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> white(-1.0f, 1.0f);
    std::vector<float> input(kBlock);
    double power = 0.0;
    float peak = 0.0f;
    // 3000 blocks of 128 frames are 384000 samples, about 8.7 s.
    for (int b = 0; b < 3000; ++b) {
        // Alternate note-ons and note-offs every 40 blocks, as a melody would.
        if (b % 80 == 0) speech.noteOn();
        if (b % 80 == 40) speech.noteOff();
        for (float& v : input) v = white(random);
        const std::vector<float> frames = block(input);
        for (int n = 0; n < kBlock; ++n) {
            ASSERT_TRUE(std::isfinite(frames[2 * n])) << "block " << b;
            ASSERT_EQ(frames[2 * n], frames[2 * n + 1]);
            peak = std::max(peak, std::fabs(frames[2 * n]));
            power += frames[2 * n] * frames[2 * n];
        }
    }
    EXPECT_LT(peak, 20.0f);
    // The RMS floor checks that the output is not silenced.
    EXPECT_GT(std::sqrt(power / (3000.0 * kBlock)), 0.01);
}

TEST_F(SpeechFilter, RemovesAConstantOffset) {
    speak("aa_");
    // The first 300 blocks, about 0.87 s, let the filter settle before the last 100 are averaged.
    std::vector<float> input(kBlock, 0.5f);
    double sum = 0.0;
    for (int b = 0; b < 400; ++b) {
        const std::vector<float> frames = block(input);
        if (b >= 300) {
            for (int n = 0; n < kBlock; ++n) sum += frames[2 * n];
        }
    }
    EXPECT_LT(std::fabs(sum / (100.0 * kBlock)), 1e-3);
}

// Power of x at hz (a single DFT bin).
double powerAt(const std::vector<float>& x, double hz) {
    double re = 0.0;
    double im = 0.0;
    for (size_t n = 0; n < x.size(); ++n) {
        const double angle = 2.0 * M_PI * hz * static_cast<double>(n) / 44100.0;
        re += x[n] * std::cos(angle);
        im += x[n] * std::sin(angle);
    }
    // Dividing by N squared makes a sine of amplitude A lying on whole periods of the window read
    // A²/4.
    return (re * re + im * im) / static_cast<double>(x.size() * x.size());
}

TEST_F(SpeechFilter, VowelsPutTheirFormantsWhereTheRecordsSay) {
    // "aa": F1 790 Hz, F2 880 Hz. "iy": F1 250 Hz, F2 2320 Hz. A 100 Hz sawtooth
    // has harmonics at 800 and 2300 Hz; each vowel lifts a different one.
    struct Vowel {
        const char* text;
        double ratio = 0.0;  // power at 800 Hz over power at 2300 Hz
    };
    Vowel vowels[] = {{"aa_"}, {"iy_"}};
    for (Vowel& v : vowels) {
        restart();
        phase_ = 0.0f;
        speak(v.text);
        const std::vector<float> out = sawtooth(200);
        // The last 17640 samples: whole periods of 100 Hz, the glide long over.
        const std::vector<float> tail(out.end() - 17640, out.end());
        v.ratio = powerAt(tail, 800.0) / powerAt(tail, 2300.0);
    }
    EXPECT_GT(vowels[0].ratio, 10.0);
    EXPECT_LT(vowels[1].ratio, 0.1);
}

}  // namespace
}  // namespace velmora::testing
