// The instrument without its plugin wrapper: the show's synthesizer fed single
// MIDI messages at the frames they arrive, playing from a bank that can be
// swapped while it sounds. Nothing here allocates, locks or touches a file after
// construction; the caller owns the banks and keeps them alive while in use.
#pragma once

#include <cstdint>
#include <memory>

#include "plugin/lv2/instrument_bank.h"
#include "synth/synth.h"

namespace velmora {

class Instrument {
public:
    // The synthesizer's block must fit its buffers (280 frames, about 96.4 kHz).
    static constexpr uint32_t kMinSampleRate = 8000;
    static constexpr uint32_t kMaxSampleRate = 96000;
    static bool supportsRate(double sampleRate);

    explicit Instrument(uint32_t sampleRate);
    ~Instrument();
    Instrument(const Instrument&) = delete;
    Instrument& operator=(const Instrument&) = delete;

    // Starts afresh on bank, as the song player does at a song's start: the LFO
    // seeds drawn from seed, every voice and channel back to its initial state.
    void reset(const InstrumentBank& bank, uint32_t seed);
    // The seed the next system reset starts from.
    void setSeed(uint32_t seed) { seed_ = seed; }
    // Plays from bank from the next block on, voices and channels kept; channels
    // whose program the bank lacks go back to program 0.
    void swapBank(const InstrumentBank& bank);
    // One MIDI message, complete with its status byte, at the current frame.
    // A system reset (0xFF) resets as reset() does with the current bank and
    // seed; all notes off and the mode messages after it bring back the bank's
    // globals and texts. Malformed messages and programs the bank lacks are
    // ignored.
    void message(const uint8_t* bytes, uint32_t size);
    // The next frames, left and right apart.
    void render(float* left, float* right, uint32_t frames);

    const InstrumentBank* bank() const { return bank_; }
    Synth& synth() { return *synth_; }

private:
    void restoreBankSettings();

    struct AlignedDelete {
        void operator()(Synth* synth) const;
    };
    std::unique_ptr<Synth, AlignedDelete> synth_;
    uint32_t sampleRate_;
    uint32_t seed_ = 1;
    const InstrumentBank* bank_ = nullptr;
};

}  // namespace velmora
