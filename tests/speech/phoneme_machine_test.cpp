// The phoneme machine: reading the notation, frame timing, transitions and waits.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "speech/phoneme_table.h"
#include "speech_fixture.h"

namespace velmora::testing {
namespace {

constexpr int kPause = speech::kPausePhoneme;

using PhonemeMachine = SpeechTest;

struct ParseCase {
    const char* text;
    int phoneme;
    int record;
    int consumed;
    int multiplier;
};

TEST_F(PhonemeMachine, ReadsOnePhonemeWithItsMultiplier) {
    const ParseCase cases[] = {
        {"sil", 0, 50, 3, 1},
        {"sh", 3, 55, 2, 1},
        {"DHAX", 4, 12, 2, 1},
        {"3aa", 16, 4, 3, 3},
        {"0aa", 16, 4, 3, 1},
        {"12ax", 13, 0, 4, 12},
        {"?aa", kPause, 18, 1, 1},
        // Digits before a wait make it an unknown character: a pause, no wait.
        {"2!aa", kPause, 18, 2, 2},
        {"5_aa", kPause, 18, 2, 5},
    };
    for (const ParseCase& c : cases) {
        restart();
        speak(c.text);
        speech.tick();
        EXPECT_EQ(speech.phoneme(), c.phoneme) << c.text;
        EXPECT_EQ(speech.currentRecord(), c.record) << c.text;
        EXPECT_EQ(speech.cursor() - c.text, c.consumed) << c.text;
        EXPECT_EQ(speech.multiplier(), c.multiplier) << c.text;
        EXPECT_FALSE(speech.waitingForNoteOn() || speech.waitingForNoteOff()) << c.text;
    }
}

// Digits at the very end of the text: the pause plays, the cursor stays on the
// terminator and the text starts over instead of being read past its end.
TEST_F(PhonemeMachine, TrailingDigitsNeverReadPastTheText) {
    std::vector<char> text = {'a', 'a', '7', '\0'};  // exact size, so a sanitizer sees an overrun
    speak(text.data());
    ASSERT_GT(tickUntil([&] { return speech.phoneme() == kPause; }), 0);
    EXPECT_EQ(speech.cursor(), text.data() + 3);
    EXPECT_EQ(speech.multiplier(), 7);
    ASSERT_GT(tickUntil([&] { return speech.phoneme() == 16; }), 0);
    EXPECT_EQ(speech.cursor(), text.data() + 2);
}

TEST_F(PhonemeMachine, EmptyTextSpeaksThePauseForever) {
    speak("");
    for (int i = 0; i < 500; ++i) {
        speech.tick();
        ASSERT_EQ(speech.currentRecord(), 18);
        ASSERT_EQ(speech.phoneme(), kPause);
        ASSERT_FALSE(speech.waitingForNoteOn() || speech.waitingForNoteOff());
        ASSERT_EQ(speech.cursor(), speech.textStart());
    }
}

TEST_F(PhonemeMachine, EndOfTextStartsAgainWithAOneBlockStep) {
    const char* text = "aa";
    speak(text);
    for (int i = 0; i < 45; ++i) speech.tick();
    EXPECT_EQ(speech.previousRecord(), 18);
    EXPECT_EQ(speech.frameCounter(), 0);
    EXPECT_EQ(speech.subStepCounter(), 0);

    // The restart reads "aa" again at once, but its first step lasts one block
    // instead of the speed's three: 14 steps of 3 blocks are left after it.
    speech.tick();
    EXPECT_EQ(speech.previousRecord(), 4);
    EXPECT_EQ(speech.currentRecord(), 4);
    EXPECT_EQ(speech.cursor(), text + 2);
    EXPECT_EQ(speech.frameCounter(), 14);
    EXPECT_EQ(speech.subStepCounter(), 0);
}

TEST_F(PhonemeMachine, EmptySlotZeroIsIdleUntilATextIsSelected) {
    speak(nullptr);
    EXPECT_EQ(speech.cursor(), nullptr);
    const std::vector<float> before(speech.targetCoefficients(),
                                    speech.targetCoefficients() + SpeechSynth::kCoefficientCount);
    for (int i = 0; i < 100; ++i) speech.tick();
    EXPECT_EQ(speech.currentRecord(), 18);
    EXPECT_EQ(speech.frameCounter(), 0);
    EXPECT_EQ(speech.subStepCounter(), 0);
    EXPECT_EQ(std::vector<float>(speech.targetCoefficients(),
                                 speech.targetCoefficients() + SpeechSynth::kCoefficientCount),
              before);

    slots[5] = "aa";
    speech.setTexts(slots.data());
    speech.controller(4, 5);
    speech.tick();
    EXPECT_EQ(speech.currentRecord(), 4);

    // An empty slot selected by the controller speaks the pause instead of idling.
    speech.controller(4, 9);
    ASSERT_NE(speech.cursor(), nullptr);
    EXPECT_EQ(*speech.cursor(), '\0');
}

struct TimingCase {
    const char* text;
    int speedValue;  // controller 4 value
    int record;
    int blocks;
};

// Blocks during which record stays current, from the block it starts on.
int blocksOf(SpeechSynth& s, int record) {
    int guard = 0;
    while (s.currentRecord() != record && guard++ < 10000) s.tick();
    int blocks = 0;
    while (s.currentRecord() == record && blocks < 10000) {
        for (int i = 0; i < SpeechSynth::kCoefficientCount; ++i) {
            if (!std::isfinite(s.targetCoefficients()[i])) {
                ADD_FAILURE() << "coefficient " << i << " in block " << blocks;
                return -1;
            }
        }
        ++blocks;
        s.tick();
    }
    return blocks;
}

TEST_F(PhonemeMachine, AFrameLastsItsStepsTimesTheSpeed) {
    const TimingCase cases[] = {
        {"aa ", 66, 4, 45},                         // DUR 15 at speed 3
        {"aa ", 64, 4, 15},                         // speed 1
        {"aa ", 63, 4, 15},                         // 63 would be speed 0: played as speed 1
        {"3aa ", 65, 4, 90},                        // multiplier 3 at speed 2
        {"ax ", 66, 0, 12},  {"b ", 66, 8, 3},      // DUR 0: one step
        {"4b ", 66, 8, 3},                          // and a multiplier does not lengthen it
        {"dh ", 66, 51, 3},  {"aa ", 127, 4, 960},  // speed 64
    };
    for (const TimingCase& c : cases) {
        restart();
        speech.controller(4, c.speedValue);
        speak(c.text);
        EXPECT_EQ(blocksOf(speech, c.record), c.blocks) << c.text << " at " << c.speedValue;
    }
}

TEST_F(PhonemeMachine, PositionCountsTheFrameDownToItsOwnValues) {
    speak("iyaa");
    // The last block of "iy" (record 17) rests on its own values; so does the last of "aa".
    std::vector<float> iyEnd;
    std::vector<float> aaFirst;
    std::vector<float> aaEnd;
    auto targets = [&] {
        return std::vector<float>(speech.targetCoefficients(),
                                  speech.targetCoefficients() + SpeechSynth::kCoefficientCount);
    };
    ASSERT_GT(tickUntil([&] { return speech.currentRecord() == 17; }), 0);
    ASSERT_GT(tickUntil([&] { return speech.frameCounter() == 0 && speech.subStepCounter() == 0; }),
              0);
    iyEnd = targets();
    speech.tick();
    ASSERT_EQ(speech.currentRecord(), 4);
    aaFirst = targets();
    ASSERT_GT(tickUntil([&] { return speech.frameCounter() == 0 && speech.subStepCounter() == 0; }),
              0);
    aaEnd = targets();

    // A vowel after a vowel glides: its first block still sounds almost like the
    // one before (44 of 45 blocks left), and every coefficient moves toward "aa".
    double fromIy = 0.0;
    double fromAa = 0.0;
    for (int i = 0; i < SpeechSynth::kCoefficientCount; ++i) {
        fromIy += std::fabs(aaFirst[i] - iyEnd[i]);
        fromAa += std::fabs(aaFirst[i] - aaEnd[i]);
    }
    EXPECT_LT(fromIy * 10.0, fromAa);
}

TEST_F(PhonemeMachine, VowelAfterStopBurstStartsAtItsOwnValues) {
    speak("baa");
    ASSERT_GT(tickUntil([&] { return speech.currentRecord() == 4; }), 0);
    EXPECT_EQ(speech.previousRecord(), 8);  // the burst's closing frame, rank 26
    const std::vector<float> first(speech.targetCoefficients(),
                                   speech.targetCoefficients() + SpeechSynth::kCoefficientCount);
    ASSERT_GT(tickUntil([&] { return speech.frameCounter() == 0 && speech.subStepCounter() == 0; }),
              0);
    const std::vector<float> last(speech.targetCoefficients(),
                                  speech.targetCoefficients() + SpeechSynth::kCoefficientCount);
    EXPECT_EQ(first, last);
}

TEST_F(PhonemeMachine, ShowTextWaitsForTheNotes) {
    const char* text = "!DHAX_ !kwIH_k !br4AH_UHn ";
    speak(text);
    speech.tick();
    EXPECT_TRUE(speech.waitingForNoteOn());

    // Each segment between waits, as (phoneme, multiplier) in the order spoken.
    struct Segment {
        void (SpeechSynth::*release)();
        std::vector<int> phonemes;
        bool endsWaitingForNoteOn;
    };
    const Segment segments[] = {
        {&SpeechSynth::noteOn, {4, 13}, false},
        {&SpeechSynth::noteOff, {kPause}, true},
        {&SpeechSynth::noteOn, {35, 47, 7}, false},
        {&SpeechSynth::noteOff, {35, kPause}, true},
        {&SpeechSynth::noteOn, {36, 46, 10}, false},
        // The end of the text restarts it; its leading "!" plays a pause first.
        {&SpeechSynth::noteOff, {12, 40, kPause, kPause}, true},
    };
    for (const Segment& segment : segments) {
        (speech.*segment.release)();
        std::vector<int> said;
        const char* lastCursor = speech.cursor();
        for (int i = 0; i < 5000 && !speech.waitingForNoteOn() && !speech.waitingForNoteOff();
             ++i) {
            speech.tick();
            // The cursor moves exactly when a phoneme is read (or a wait begins).
            if (speech.cursor() != lastCursor && !speech.waitingForNoteOn() &&
                !speech.waitingForNoteOff()) {
                said.push_back(speech.phoneme());
            }
            lastCursor = speech.cursor();
        }
        EXPECT_EQ(said, segment.phonemes);
        EXPECT_EQ(speech.waitingForNoteOn(), segment.endsWaitingForNoteOn);
        EXPECT_EQ(speech.waitingForNoteOff(), !segment.endsWaitingForNoteOn);
    }
    EXPECT_EQ(speech.cursor(), text + 1);
}

TEST_F(PhonemeMachine, StandsStillWhileWaiting) {
    struct WaitCase {
        const char* text;
        bool forNoteOn;
    };
    for (const WaitCase& c : {WaitCase{"aa!iy", true}, WaitCase{"aa_iy", false}}) {
        restart();
        speak(c.text);
        auto waiting = [&] {
            return c.forNoteOn ? speech.waitingForNoteOn() : speech.waitingForNoteOff();
        };
        ASSERT_GT(tickUntil(waiting), 0) << c.text;
        const char* cursor = speech.cursor();
        const int counter = speech.frameCounter();
        const std::vector<float> targets(
            speech.targetCoefficients(),
            speech.targetCoefficients() + SpeechSynth::kCoefficientCount);
        // The other kind of note does not release it.
        if (c.forNoteOn) {
            speech.noteOff();
        } else {
            speech.noteOn();
        }
        for (int i = 0; i < 200; ++i) speech.tick();
        EXPECT_TRUE(waiting()) << c.text;
        EXPECT_EQ(speech.cursor(), cursor) << c.text;
        EXPECT_EQ(speech.frameCounter(), counter) << c.text;
        EXPECT_EQ(speech.currentRecord(), 4) << c.text;
        EXPECT_EQ(std::vector<float>(speech.targetCoefficients(),
                                     speech.targetCoefficients() + SpeechSynth::kCoefficientCount),
                  targets)
            << c.text;

        if (c.forNoteOn) {
            speech.noteOn();
        } else {
            speech.noteOff();
        }
        speech.tick();
        EXPECT_FALSE(waiting()) << c.text;
        EXPECT_EQ(speech.currentRecord(), 17) << c.text;
    }
}

}  // namespace
}  // namespace velmora::testing
