// Placeholder until the formant filter bank lands: the speech channel passes through.
#include "speech/speech_synth.h"

namespace velmora {

void SpeechSynth::setSampleRate(uint32_t) {}
void SpeechSynth::init() {}
void SpeechSynth::setTexts(const char* const* texts) {
    for (int i = 0; i < 64; ++i) texts_[i] = texts ? texts[i] : nullptr;
}
void SpeechSynth::noteOn() {}
void SpeechSynth::noteOff() {}
void SpeechSynth::controller(int32_t, int32_t) {}
void SpeechSynth::tick() {}
void SpeechSynth::render(float*, uint32_t) {}

}  // namespace velmora
