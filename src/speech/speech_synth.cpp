// Speech synthesizer set-up, note and controller hooks, and the per-sample
// formant filter.
#include "speech/speech_synth.h"

#include <cmath>
#include <cstring>
#include <type_traits>

#include "dsp/exact_math.h"
#include "speech/frame_records.h"
#include "speech/phoneme_table.h"

namespace velmora {

// The synthesizer zero-fills and copies its record, this object included.
static_assert(std::is_trivially_copyable_v<SpeechSynth>);

namespace {

// An empty slot chosen by a controller, or slot 0 at start-up, speaks this: the
// pause, repeated.
constexpr char kEmptyText[] = "";

constexpr int32_t kPauseRecord = 18;
constexpr int32_t kInitialSpeed = 3;
// Pole of the two output DC blockers' low-pass memories.
constexpr float kHighPassRate = 0.012f;

}  // namespace

void SpeechSynth::setSampleRate(uint32_t sampleRate) {
    speech::setSpeechSampleRate(sampleRate);
}

void SpeechSynth::init() {
    speech::frameRecords();
    reset();
    formantScale_ = 1.0f;
    speed_ = kInitialSpeed;
    textStart_ = texts_[0] ? texts_[0] : kEmptyText;
    cursor_ = textStart_;
    previousExcitation_ = 0.0f;
    // Process-wide like the rate it follows: written only when it changes,
    // so that an init beside a speech filter that renders only reads it.
    float output[3];
    speech::designResonator(12000.0f, 4000.0f, 2.0f, output);
    if (std::memcmp(output, speech::gSpeechRate.output, sizeof output) != 0)
        std::memcpy(speech::gSpeechRate.output, output, sizeof output);
}

// Back to the pause at once; resonator memories, counters, waits and the
// previous excitation carry on.
void SpeechSynth::reset() {
    setCoefficients(current_, kPauseRecord, kPauseRecord, 0.0f);
    setCoefficients(target_, kPauseRecord, kPauseRecord, 0.0f);
    previousRecord_ = kPauseRecord;
    currentRecord_ = kPauseRecord;
    frameIndex_ = 4;
}

void SpeechSynth::setTexts(const char* const* texts) {
    for (int i = 0; i < kTextSlots; ++i) texts_[i] = texts ? texts[i] : nullptr;
    // An empty slot 0 leaves the speech idle until a controller selects a text.
    textStart_ = texts_[0];
    cursor_ = texts_[0];
}

void SpeechSynth::noteOn() {
    waitingForNoteOn_ = false;
}

void SpeechSynth::noteOff() {
    waitingForNoteOff_ = false;
}

void SpeechSynth::controller(int32_t number, int32_t value) {
    if (number == 4) {
        if (value < 63) {
            // Only real slots; the synthesizer never sends a negative value.
            if (value < 0) return;
            reset();
            textStart_ = texts_[value] ? texts_[value] : kEmptyText;
            cursor_ = textStart_;
        } else {
            // Value 63 would mean zero blocks per step, which the frame timing
            // divides by: it plays at the fastest speed instead.
            speed_ = value > 63 ? value - 63 : 1;
        }
    } else if (number == 5) {
        formantScale_ = exact::exp2(static_cast<float>(value - 64) / 128.0f);
    }
}

void SpeechSynth::setCoefficients(float* out, int32_t c, int32_t o, float t) const {
    const speech::FrameRecord& cur = speech::frameRecords()[c];
    const speech::FrameRecord& other = speech::frameRecords()[o];
    auto lerp = [&](int field) { return cur[field] + (other[field] - cur[field]) * t; };

    struct Band {
        float frequencyHz;
        float bandwidthHz;
        float level;
    };
    const float a56 = lerp(speech::kA56);
    const Band bands[kResonators] = {
        {lerp(speech::kFN), 100.0f, lerp(speech::kAN)},
        {lerp(speech::kF1), lerp(speech::kB1), lerp(speech::kA1)},
        {lerp(speech::kF2), lerp(speech::kB2), lerp(speech::kA2)},
        {lerp(speech::kF3), lerp(speech::kB3), lerp(speech::kA3)},
        {3200.0f, 200.0f, lerp(speech::kA4)},
        {4000.0f, 500.0f, a56},
        {6000.0f, 800.0f, a56},
    };
    for (int k = 0; k < kResonators; ++k) {
        speech::designResonator(bands[k].frequencyHz * formantScale_, bands[k].bandwidthHz,
                                speech::levelToGain(bands[k].level), out + 3 * k);
    }
    out[kGainAV] = speech::levelToGain(lerp(speech::kAV));
    out[kGainAH] = speech::levelToGain(lerp(speech::kAH));
    out[kGainAF] = speech::levelToGain(lerp(speech::kAF));
    out[kGainAB] = speech::levelToGain(lerp(speech::kAB));
}

void SpeechSynth::render(float* frames, uint32_t frameCount) {
    if (frameCount == 0) return;
    float increment[kCoefficientCount];
    const float count = static_cast<float>(frameCount);
    for (int i = 0; i < kCoefficientCount; ++i) increment[i] = (target_[i] - current_[i]) / count;

    const float* outputCoefficients = speech::gSpeechRate.output;
    for (uint32_t n = 0; n < frameCount; ++n) {
        for (int i = 0; i < kCoefficientCount; ++i) current_[i] += increment[i];
        float* frame = frames + 2 * n;
        const float in = frame[0];

        const float excitation = current_[kGainAH] * noise_.draw() + current_[kGainAV] * in;
        float s = resonators_[0].step(current_ + 0, excitation);
        s = s + resonators_[1].step(current_ + 3, excitation);
        const float frication =
            current_[kGainAF] * noise_.draw() + excitation - previousExcitation_;
        previousExcitation_ = excitation;
        // Each parallel branch subtracts the sum so far, alternating their signs.
        for (int k = 2; k < kResonators; ++k)
            s = resonators_[k].step(current_ + 3 * k, frication) - s;
        const float v = current_[kGainAB] * frication - s;

        const float h1 = v - highPass1_;
        highPass1_ += kHighPassRate * h1;
        const float h2 = h1 - highPass2_;
        highPass2_ += kHighPassRate * h2;
        const float y = output_.step(outputCoefficients, h2) - h2;
        frame[0] = y;
        frame[1] = y;
    }
}

}  // namespace velmora
