// The software synthesizer: 64 voices shared by 16 channels, a channel strip per
// channel, global reverb and delay, and the master chain. The song player drives
// it through init, setGlobals, processMessages and render. Every buffer and line
// lives inside the record, so nothing is allocated after init, and the record is
// valid when it starts zero-filled and init runs on it.
#pragma once

#include <cstdint>
#include <type_traits>

#include "speech/speech_synth.h"
#include "synth/channel_strip.h"
#include "synth/compressor.h"
#include "synth/dsp.h"
#include "synth/reverb.h"
#include "synth/stereo_dc_blocker.h"
#include "synth/stereo_delay.h"
#include "synth/tone_filter.h"
#include "synth/voice.h"

namespace velmora {

// Program and controllers 1..7 of one channel.
struct ChannelControls {
    uint8_t program;
    uint8_t controllers[7];
};

// How often the engine's last line of defence had to act since init: a voice
// that turned non-finite ended, a channel strip or the master chain was cleared
// (its block sent as silence). Every count stays 0 while all values are finite.
struct NonFiniteResets {
    uint32_t voices;
    uint32_t strips;
    uint32_t master;

    uint32_t total() const { return voices + strips + master; }
};

// What a voice slot is doing: owner (-1 = free), note, gate and allocation stamp.
struct VoiceInfo {
    int32_t channel;
    int32_t note;
    int32_t gate;
    uint32_t stamp;
};

class Synth {
public:
    static constexpr int kVoices = 64;
    static constexpr int kChannels = 16;
    static constexpr int kSpeechChannel = 15;
    static constexpr int kVoiceParams = 59;
    static constexpr int kChannelParams = 29;
    static constexpr int kGlobalParams = 22;
    static constexpr uint32_t kGlobalDelayLength = 32768;
    static constexpr uint32_t kChannelDelayLength = 2048;
    static constexpr uint32_t kMaxBlock = dsp::kMaxBlockLength;

    // Resets the whole record and computes the process-wide sample-rate constants.
    void init(const uint8_t* patchBank, uint32_t sampleRate);
    // Becomes a copy of other, every state and parameter, with the delay lines
    // its own: a record copied from another synthesizer (or a saved copy) plays
    // on bit for bit as that one would. Copies only, so the feeder can call it.
    void copyStateFrom(const Synth& other);
    // Takes the song's global parameters (at least 22 bytes).
    void setGlobals(const uint8_t* globals);
    // Plays from another bank from the next block on, every voice and channel
    // kept: an instrument host swaps banks while notes sound. The new bank must
    // hold every program the channels have selected.
    void setPatchBank(const uint8_t* patchBank) { patchBank_ = patchBank; }
    // Parses a MIDI byte stream that ends with 0xFD.
    void processMessages(const uint8_t* messages);
    // Writes frames stereo frames: interleaved to out when outRight is null,
    // otherwise left to out and right to outRight; add != 0 adds instead.
    void render(float* out, uint32_t frames, float* outRight, int32_t add);

    SpeechSynth& speech() { return speech_; }
    void setMeterMode(int32_t mode);
    // The channel and master meters cost a walk over every block; a host that
    // never reads them turns them off, and they then read 0. init turns them on.
    void setMetersOn(bool on);
    void channelLevel(int32_t channel, float* left, float* right) const;
    void masterLevel(float* left, float* right) const;
    void voiceCounts(int32_t* out17) const;
    void channelPrograms(int32_t* out16) const;
    static uint32_t stateSize();
    uint32_t blockLength() const;
    NonFiniteResets nonFiniteResets() const { return nonFiniteResets_; }
    // Read-only views for tools and tests.
    VoiceInfo voiceInfo(int voice) const;
    const ChannelControls& channelControls(int channel) const { return channelControls_[channel]; }

private:
    void noteOff(int channel, int note);
    void noteOn(int channel, int note, int velocity);
    int allocateVoice(int channel, uint32_t polyphony) const;
    void controller(int channel, int number, int value);
    void programChange(int channel, int data);
    void computeBlock();
    void controlPass();
    void audioPass(uint32_t frames);
    void updateMeter(float* meter, const float* frames, uint32_t frameCount) const;
    // Ends the channel's voices that hold a NaN or an infinity; true if any did
    // (the channel's block then goes out as silence).
    bool endNonFiniteVoices(const int8_t* voices, int count);
    // After the master chain: a block that turned non-finite clears the
    // reverb, the global delay and every master recursion, and goes out as
    // silence.
    void guardMaster(uint32_t frames);

    const uint8_t* patchBank_;
    uint32_t runningStatus_;  // last status byte, kept across calls; 0 = none
    uint32_t noteCounter_;    // allocation stamp, incremented at every note on
    uint32_t sampleRate_;
    int32_t voiceChannel_[kVoices];         // owning channel, -1 = free
    uint32_t voiceStamp_[kVoices];          // noteCounter at the voice's last allocation
    uint32_t channelLastVoice_[kChannels];  // feeds the channel's modulation
    uint32_t framesLeft_;                   // frames of the current block not yet copied out
    ChannelControls channelControls_[kChannels];
    float voiceParams_[kVoices][kVoiceParams];
    Voice voices_[kVoices];
    float channelParams_[kChannels][kChannelParams];
    ChannelStrip channelStrips_[kChannels];
    // The parameters and sample rate each strip was last set up with; a strip's
    // setup is skipped while both stay byte-identical (0 rate: never set up).
    float stripSetupParams_[kChannels][kChannelParams];
    uint32_t stripSetupRate_[kChannels];
    float globalParams_[kGlobalParams];
    Reverb reverb_;
    StereoDelay globalDelay_;
    StereoDcBlocker masterDcBlocker_;
    Compressor masterCompressor_;
    ToneFilter masterToneFilter_;
    float globalDelayLines_[2][kGlobalDelayLength];
    float channelDelayLines_[kChannels][2][kChannelDelayLength];
    float channelBuffer_[2 * kMaxBlock];
    // Signals of the voices made ahead of their channel's turn, ready to mix.
    float preparedVoices_[kVoices][kMaxBlock];
    float reverbBus_[kMaxBlock];
    float delayBus_[kMaxBlock];
    float masterBuffer_[2 * kMaxBlock];
    float auxBus1_[2 * kMaxBlock];
    float auxBus2_[2 * kMaxBlock];
    SpeechSynth speech_;
    int32_t meterMode_;  // 0 decaying peak, otherwise mean square
    bool metersOff_;     // zero after init: the meters run
    float channelMeters_[kChannels][2];
    float masterMeter_[2];
    NonFiniteResets nonFiniteResets_;
};

// The song player keeps the synthesizer in a 3 MiB area.
static_assert(sizeof(Synth) <= 3 * 1024 * 1024, "Synth must fit the player's synth area");
// init fills the record with zero bytes.
static_assert(std::is_trivially_copyable_v<Synth>, "Synth is reset by filling it with zeros");

}  // namespace velmora
