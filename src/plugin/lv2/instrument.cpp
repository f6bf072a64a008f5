// The instrument's message filter and its bank handling over the synthesizer.
#include "plugin/lv2/instrument.h"

#include <cstring>
#include <new>

#include "synth/lfo_seed.h"

namespace velmora {

namespace {

constexpr uint8_t kEndOfMessages = 0xFD;
constexpr uint8_t kSystemReset = 0xFF;
constexpr uint8_t kFirstAllNotesOff = 123;
// The show initialises its synthesizer three times before it plays (loading,
// the silent pre-scan of the notes, the start) and plays with the voices' LFO
// seeds of the third: seed n sounds as `velmora --seed n` when the draws of the
// first two are passed over. Each init resets 64 voices of 2 LFOs.
constexpr int kInitsBeforePlay = 2;
constexpr int kDrawsPerInit = Synth::kVoices * 2;

// Bytes of a channel message by its status's high nibble; 0 for system statuses.
uint32_t channelMessageLength(uint8_t status) {
    switch (status >> 4) {
        case 0x8:
        case 0x9:
        case 0xA:
        case 0xB:
        case 0xE:
            return 3;
        case 0xC:
        case 0xD:
            return 2;
        default:
            return 0;
    }
}

}  // namespace

bool Instrument::supportsRate(double sampleRate) {
    return sampleRate >= kMinSampleRate && sampleRate <= kMaxSampleRate &&
           sampleRate == static_cast<double>(static_cast<uint32_t>(sampleRate));
}

void Instrument::AlignedDelete::operator()(Synth* synth) const {
    ::operator delete (synth, std::align_val_t{alignof(Synth)});
}

Instrument::Instrument(uint32_t sampleRate) : sampleRate_(sampleRate) {
    // The record is valid once zero-filled and initialised; reset() does both.
    void* area = ::operator new (sizeof(Synth), std::align_val_t{alignof(Synth)});
    std::memset(area, 0, sizeof(Synth));
    synth_.reset(static_cast<Synth*>(area));
}

Instrument::~Instrument() = default;

void Instrument::reset(const InstrumentBank& bank, uint32_t seed) {
    bank_ = &bank;
    seed_ = seed;
    // Before init, which draws every voice's LFO seeds, as the offline renders do.
    setLfoSeed(seed);
    for (int i = 0; i < kInitsBeforePlay * kDrawsPerInit; ++i) drawLfoSeed();
    synth_->init(bank.layout.bank, sampleRate_);
    synth_->setMetersOn(false);
    restoreBankSettings();
}

void Instrument::restoreBankSettings() {
    synth_->setGlobals(bank_->layout.globals);
    synth_->speech().setTexts(bank_->layout.texts);
}

void Instrument::swapBank(const InstrumentBank& bank) {
    bank_ = &bank;
    synth_->setPatchBank(bank.layout.bank);
    for (int c = 0; c < Synth::kChannels; ++c) {
        if (synth_->channelControls(c).program < bank.programCount) continue;
        const uint8_t programZero[] = {static_cast<uint8_t>(0xC0 | c), 0, kEndOfMessages};
        synth_->processMessages(programZero);
    }
    // The speech texts point into the bank's image, which the old bank takes along.
    restoreBankSettings();
}

void Instrument::message(const uint8_t* bytes, uint32_t size) {
    if (size == 0 || bank_ == nullptr) return;
    const uint8_t status = bytes[0];
    if (status == kSystemReset && size == 1) {
        reset(*bank_, seed_);
        return;
    }
    const uint32_t length = channelMessageLength(status);
    if (length == 0 || size != length) return;
    for (uint32_t i = 1; i < length; ++i) {
        if (bytes[i] & 0x80) return;
    }
    // The synthesizer reads every channel's patch each block: a program the bank
    // lacks would be read outside it.
    if ((status >> 4) == 0xC && bytes[1] >= bank_->programCount) return;
    uint8_t buffer[4] = {};
    std::memcpy(buffer, bytes, length);
    buffer[length] = kEndOfMessages;
    synth_->processMessages(buffer);
    if ((status >> 4) == 0xB && bytes[1] >= kFirstAllNotesOff) restoreBankSettings();
}

void Instrument::render(float* left, float* right, uint32_t frames) {
    synth_->render(left, frames, right, 0);
}

}  // namespace velmora
