// Formant speech filter bound to channel 16 of the synthesizer.
// (Interface only for now; the filter bank lands with its own change.)
#pragma once

#include <cstdint>

namespace velmora {

class SpeechSynth {
public:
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

private:
    const char* texts_[64] = {};
};

}  // namespace velmora
