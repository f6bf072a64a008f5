// Inside the AudioWorklet the sound module is itself the audio output: the Music
// it runs plays no device, so every AudioOut operation reports a closed stream.
// Defined here, the browser page's AudioOut (which drives this worklet from the
// page) stays out of the module, which then needs no JavaScript runtime.
#include "platform/audio_out.h"

namespace velmora {

bool AudioOut::open(AudioRenderCallback, void*) {
    return false;
}
void AudioOut::close() {}
bool AudioOut::isOpen() {
    return false;
}
int32_t AudioOut::playPosition() {
    return 0;
}
std::optional<AudioPosition> AudioOut::position() {
    return std::nullopt;
}
int64_t AudioOut::framesHandedLocked() {
    return 0;
}
int32_t AudioOut::latencyFrames() {
    return 0;
}
bool AudioOut::positionIsHeard() {
    return false;
}
AudioLoad AudioOut::load() {
    return {};
}
void AudioOut::setVolume(float) {}
void AudioOut::wake() {}
void AudioOut::lock() {}
void AudioOut::unlock() {}

}  // namespace velmora
