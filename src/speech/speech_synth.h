// Formant speech filter bound to channel 16 of the synthesizer: seven resonators
// whose frequencies, bandwidths and levels follow a phoneme text, paced by the
// channel's notes, filter the channel's voice mix into speech.
#pragma once

#include <cstdint>

#include "speech/resonator.h"

namespace velmora {

// Every member is zero in a fresh object, so a zero-filled synthesizer record
// holds a valid (idle) speech synthesizer.
class SpeechSynth {
public:
    static constexpr int kTextSlots = 64;
    static constexpr int kResonators = 7;
    // Per resonator (A, B, C), then the gains of AV, AH, AF and AB.
    static constexpr int kCoefficientCount = 25;
    static constexpr int kGainAV = 21;
    static constexpr int kGainAH = 22;
    static constexpr int kGainAF = 23;
    static constexpr int kGainAB = 24;

    void setSampleRate(uint32_t sampleRate);
    void init();
    // Takes the first 64 text slots of the song (null = empty slot).
    void setTexts(const char* const* texts);
    void noteOn();
    void noteOff();
    void controller(int32_t number, int32_t value);
    // Once per synthesizer block, before the block is rendered.
    void tick();
    // Filters interleaved stereo frames in place.
    void render(float* frames, uint32_t frameCount);

    // Read-only view of the phoneme machine and the filter, for tests and tools.
    int32_t currentRecord() const { return currentRecord_; }
    int32_t previousRecord() const { return previousRecord_; }
    int32_t phoneme() const { return phoneme_; }
    int32_t frameIndex() const { return frameIndex_; }
    int32_t frameCounter() const { return frameCounter_; }
    int32_t subStepCounter() const { return subStepCounter_; }
    int32_t multiplier() const { return multiplier_; }
    int32_t speed() const { return speed_; }
    float formantScale() const { return formantScale_; }
    bool waitingForNoteOn() const { return waitingForNoteOn_; }
    bool waitingForNoteOff() const { return waitingForNoteOff_; }
    const char* textStart() const { return textStart_; }
    const char* cursor() const { return cursor_; }
    const float* currentCoefficients() const { return current_; }
    const float* targetCoefficients() const { return target_; }

private:
    void reset();
    // Reads the next item of the text and starts its frame; false when it is a wait.
    bool readText();
    void startFrame();
    // Coefficients for current record c and other record o at fraction t.
    void setCoefficients(float* out, int32_t c, int32_t o, float t) const;

    float current_[kCoefficientCount] = {};      // what the per-sample filter uses
    float target_[kCoefficientCount] = {};       // set once per block by the machine
    speech::Resonator resonators_[kResonators];  // resonator k uses current_[3k..3k+2]
    float previousExcitation_ = 0.0f;
    const char* texts_[kTextSlots] = {};
    float formantScale_ = 0.0f;  // multiplies every resonator frequency
    int32_t speed_ = 0;          // synthesizer blocks per duration step
    speech::SpeechNoise noise_;
    int32_t subStepCounter_ = 0;  // blocks left in the current duration step
    int32_t frameIndex_ = 0;      // position in the phoneme's frame list; 4 after a reset
    int32_t frameCounter_ = 0;    // duration steps left in the current frame
    int32_t phoneme_ = 0;         // entry of the phoneme table
    int32_t multiplier_ = 0;      // duration multiplier from the text's digits
    float inverseLength_ = 0.0f;  // 1 / (frame length in blocks)
    const char* textStart_ = nullptr;
    const char* cursor_ = nullptr;  // null: the speech is idle
    int32_t previousRecord_ = 0;
    int32_t currentRecord_ = 0;
    bool waitingForNoteOn_ = false;   // set by "!"
    bool waitingForNoteOff_ = false;  // set by "_"
    float highPass1_ = 0.0f;          // memories of the two output DC blockers
    float highPass2_ = 0.0f;
    speech::Resonator output_;  // fixed output resonator (shared coefficients)
};

}  // namespace velmora
