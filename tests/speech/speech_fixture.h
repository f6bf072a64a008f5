// A speech synthesizer initialised at 44100 Hz with its texts under the test's control.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "speech/speech_synth.h"

namespace velmora::testing {

class SpeechTest : public ::testing::Test {
protected:
    void SetUp() override { restart(); }

    // As the synthesizer starts it: a zero-filled record, then init.
    void restart() {
        speech = SpeechSynth{};
        slots.fill(nullptr);
        speech.setSampleRate(44100);
        speech.init();
    }

    // Puts text into slot 0 (null leaves it empty) and hands the slots over.
    void speak(const char* text) {
        slots[0] = text;
        speech.setTexts(slots.data());
    }

    // Ticks until done() holds; returns the ticks taken, or -1 after limit ticks.
    int tickUntil(const std::function<bool()>& done, int limit = 10000) {
        for (int ticks = 1; ticks <= limit; ++ticks) {
            speech.tick();
            if (done()) return ticks;
        }
        return -1;
    }

    SpeechSynth speech;
    std::array<const char*, SpeechSynth::kTextSlots> slots{};
};

}  // namespace velmora::testing
