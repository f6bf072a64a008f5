// The phoneme machine of the speech synthesizer: once per block it reads the
// text, steps through each phoneme's frame records and sets the filter targets.
#include <cmath>

#include "speech/frame_records.h"
#include "speech/phoneme_table.h"
#include "speech/speech_synth.h"
#include "dsp/exact_math.h"

namespace velmora {

namespace {

constexpr int kFramesPerPhoneme = 4;
// Records whose ranks differ by more than this do not glide into each other: the
// new frame starts at its own values (a vowel right after a stop burst).
constexpr float kGlideRankGap = 8.0f;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

void SpeechSynth::tick() {
    if (waitingForNoteOff_ || waitingForNoteOn_ || cursor_ == nullptr) return;

    if (subStepCounter_ <= 0) {
        subStepCounter_ = speed_;
        if (frameCounter_ <= 0) {
            ++frameIndex_;
            if (frameIndex_ < kFramesPerPhoneme &&
                speech::kPhonemes[phoneme_].frames[frameIndex_] >= 0) {
                startFrame();
            } else if (!readText()) {
                return;  // a wait began: the targets stay as they are
            }
        }
        --frameCounter_;
    }
    --subStepCounter_;

    // Blocks left in the frame, counting down to 0 on its last block.
    const int64_t position = static_cast<int64_t>(frameCounter_) * speed_ + subStepCounter_;
    const float base = static_cast<float>(position) * inverseLength_;

    const auto& records = speech::frameRecords();
    const float previousRank = records[previousRecord_][speech::kRank];
    const float currentRank = records[currentRecord_][speech::kRank];
    const float t = base == 0.0f ? 0.0f : exact::pow(base, previousRank / currentRank);
    const float rankGap = currentRank - previousRank;
    const bool jump = rankGap > kGlideRankGap || rankGap < -kGlideRankGap;
    setCoefficients(target_, currentRecord_, jump ? currentRecord_ : previousRecord_, t);
}

bool SpeechSynth::readText() {
    const char c = *cursor_;
    if (c == '!' || c == '_') {
        (c == '!' ? waitingForNoteOn_ : waitingForNoteOff_) = true;
        ++cursor_;
        frameCounter_ = 0;
        subStepCounter_ = 0;
        return false;
    }

    if (c == '\0') {
        cursor_ = textStart_;
        multiplier_ = 1;
        subStepCounter_ = 1;
        phoneme_ = speech::kPausePhoneme;
        frameIndex_ = 0;
        // A leading wait must still be seen by the next read, so the restart
        // plays one pause frame instead of parsing.
        const char first = *textStart_;
        if (first == '\0' || first == '!' || first == '_') {
            startFrame();
            return true;
        }
    }

    // Digits multiply the durations of the phoneme that follows. The sum wraps
    // as 32-bit arithmetic does; no sane text comes near it.
    uint32_t digits = 0;
    while (isDigit(*cursor_)) digits = digits * 10u + static_cast<uint32_t>(*cursor_++ - '0');
    multiplier_ = digits == 0 ? 1 : static_cast<int32_t>(digits);

    int nameLength = 0;
    phoneme_ = speech::matchPhoneme(cursor_, &nameLength);
    if (phoneme_ != speech::kPausePhoneme) {
        cursor_ += nameLength;
    } else if (*cursor_ != '\0') {
        ++cursor_;
    }
    // Digits at the very end leave the cursor on the terminator: the pause is
    // played and the next read restarts the text instead of reading past its end.
    frameIndex_ = 0;
    startFrame();
    return true;
}

void SpeechSynth::startFrame() {
    previousRecord_ = currentRecord_;
    currentRecord_ = speech::kPhonemes[phoneme_].frames[frameIndex_];
    const auto duration =
        static_cast<uint32_t>(speech::frameRecords()[currentRecord_][speech::kDur]);
    const auto length = static_cast<int32_t>(static_cast<uint32_t>(multiplier_) * duration);
    frameCounter_ = length < 1 ? 1 : length;
    inverseLength_ = 1.0f / static_cast<float>(static_cast<int64_t>(frameCounter_) * speed_);
}

}  // namespace velmora
