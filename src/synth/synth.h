// The software synthesizer: 64 voices on 16 channels, channel strips, global
// reverb and delay, master chain. Driven by the song player through init,
// setGlobals, processMessages and render.
// (Interface only for now; the engine lands with its own change.)
#pragma once

#include <cstdint>

#include "speech/speech_synth.h"

namespace velmora {

class Synth {
public:
    // Resets the whole record and computes the process-wide sample-rate constants.
    void init(const uint8_t* patchBank, uint32_t sampleRate);
    // Takes the song's global parameters (at least 22 bytes).
    void setGlobals(const uint8_t* globals);
    // Parses a MIDI byte stream that ends with 0xFD.
    void processMessages(const uint8_t* messages);
    // Writes frames stereo frames: interleaved to out when outRight is null,
    // otherwise left to out and right to outRight; add != 0 adds instead.
    void render(float* out, uint32_t frames, float* outRight, int32_t add);

    SpeechSynth& speech() { return speech_; }
    void setMeterMode(int32_t mode);
    void channelLevel(int32_t channel, float* left, float* right) const;
    void masterLevel(float* left, float* right) const;
    void voiceCounts(int32_t* out17) const;
    void channelPrograms(int32_t* out16) const;
    static uint32_t stateSize();
    uint32_t blockLength() const;

private:
    const uint8_t* patchBank_ = nullptr;
    uint32_t sampleRate_ = 0;
    SpeechSynth speech_;
};

}  // namespace velmora
