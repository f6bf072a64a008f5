// AudioOut in the browser: the sound is played by the page's AudioWorklet, whose
// own WebAssembly module runs the same song player and synthesizer from the same
// song, start time and seed the page gave this module. The browser's audio
// thread cannot call into this module (no shared memory is assumed), so the
// render callback is never called here: open starts the worklet, and the
// position is what the audio context reports it has played.
#include <emscripten.h>

#include <cmath>

#include "platform/audio_out.h"
#include "platform/clock.h"

namespace velmora {
namespace {

// Asks the page to start the worklet's song; 0 when the page has no sound.
EM_JS(int, pageAudioStart, (), {
    const audio = Module["velmoraAudio"];
    return audio && audio.start() ? 1 : 0;
});
EM_JS(void, pageAudioStop, (), {
    const audio = Module["velmoraAudio"];
    if (audio) audio.stop();
});
// Song frames heard when the clock read atMs (performance.now), or -1 before the
// worklet's first played block.
EM_JS(double, pageAudioHeardFrames, (double* atMs), {
    const audio = Module["velmoraAudio"];
    const heard = audio ? audio.heard() : null;
    if (!heard) return -1;
    HEAPF64[atMs >> 3] = heard.atMs;
    return heard.frames;
});
EM_JS(double, pageAudioLatencySeconds, (), {
    const audio = Module["velmoraAudio"];
    return audio ? audio.latencySeconds() : 0;
});
EM_JS(void, pageAudioVolume, (float volume), {
    const audio = Module["velmoraAudio"];
    if (audio) audio.setVolume(volume);
});

bool gOpen = false;
int64_t gOpenNs = 0;

}  // namespace

bool AudioOut::open(AudioRenderCallback, void*) {
    gOpen = pageAudioStart() != 0;
    gOpenNs = Clock::now();
    return gOpen;
}

void AudioOut::close() {
    if (gOpen) pageAudioStop();
    gOpen = false;
}

bool AudioOut::isOpen() {
    return gOpen;
}

int32_t AudioOut::playPosition() {
    const auto at = position();
    if (!at) return -latencyFrames() * kBytesPerFrame;
    return static_cast<int32_t>(
        static_cast<uint32_t>((at->framesHanded - latencyFrames()) * kBytesPerFrame));
}

std::optional<AudioPosition> AudioOut::position() {
    if (!gOpen) return std::nullopt;
    double atMs = 0.0;
    const double heard = pageAudioHeardFrames(&atMs);
    if (heard < 0.0) return std::nullopt;
    // Handed = heard + what is queued ahead of the speaker, as on the desktop.
    return AudioPosition{std::llround(heard) + latencyFrames(), std::llround(atMs * 1e6)};
}

int64_t AudioOut::framesHandedLocked() {
    // The worklet starts the song on its first block after open: frame 0.
    return 0;
}

int32_t AudioOut::latencyFrames() {
    return static_cast<int32_t>(std::lround(pageAudioLatencySeconds() * kSampleRate));
}

bool AudioOut::positionIsHeard() {
    return gOpen;
}

AudioLoad AudioOut::load() {
    // The worklet's cost is the browser's to measure; only the time open is known.
    AudioLoad load;
    if (gOpen) load.openNs = Clock::now() - gOpenNs;
    return load;
}

void AudioOut::setVolume(float volume) {
    pageAudioVolume(volume);
}

void AudioOut::wake() {}
// One thread here: nothing to lock against.
void AudioOut::lock() {}
void AudioOut::unlock() {}

}  // namespace velmora
