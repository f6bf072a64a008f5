// Placeholder engine until the voices land: renders silence.
#include "synth/synth.h"

#include "synth/dsp.h"

namespace velmora {

void Synth::init(const uint8_t* patchBank, uint32_t sampleRate) {
    patchBank_ = patchBank;
    sampleRate_ = sampleRate;
    dsp::setSampleRate(sampleRate);
    speech_.setSampleRate(sampleRate);
    speech_.init();
}
void Synth::setGlobals(const uint8_t*) {}
void Synth::processMessages(const uint8_t*) {}
void Synth::render(float* out, uint32_t frames, float* outRight, int32_t add) {
    for (uint32_t i = 0; i < frames; ++i) {
        if (outRight == nullptr) {
            if (!add) out[2 * i] = out[2 * i + 1] = 0.0f;
        } else if (!add) {
            out[i] = outRight[i] = 0.0f;
        }
    }
}
void Synth::setMeterMode(int32_t) {}
void Synth::channelLevel(int32_t, float* left, float* right) const { *left = *right = 0.0f; }
void Synth::masterLevel(float* left, float* right) const { *left = *right = 0.0f; }
void Synth::voiceCounts(int32_t* out17) const {
    for (int i = 0; i < 17; ++i) out17[i] = 0;
}
void Synth::channelPrograms(int32_t* out16) const {
    for (int i = 0; i < 16; ++i) out16[i] = 0;
}
uint32_t Synth::stateSize() { return sizeof(Synth); }
uint32_t Synth::blockLength() const { return dsp::gRate.blockLength; }

}  // namespace velmora
