// AudioOut on an SDL audio device. SDL's audio thread calls feed() whenever the
// device needs more frames; feed() holds the stream lock for the whole call,
// asks the render callback for the frames in blocks of at most kMaxFrames and
// converts them straight into SDL's buffer.
#include "music/audio_out.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <mutex>

#include "music/pcm16.h"

namespace velmora {
namespace {

// Frames per device buffer: about 23 ms, close to one pass of a 21 ms feeder.
constexpr Uint16 kDeviceFrames = 1024;

struct StreamState {
    std::mutex control;  // serialises open and close
    std::mutex lock;     // held by the feeder for every whole callback
    SDL_AudioDeviceID device = 0;
    bool subsystemUp = false;
    AudioRenderCallback callback = nullptr;
    void* context = nullptr;
    std::atomic<float> gain{kPcm16Gain};
    int64_t bytesHanded = 0;   // bytes given to the device since open (under lock)
    int32_t latencyBytes = 0;  // one device buffer queued ahead of the speaker
    float block[2 * AudioOut::kMaxFrames] = {};
};

// One stream per process; the block buffer lives here so the feeder never
// allocates.
StreamState gStream;

void feed(void*, Uint8* stream, int byteCount) {
    std::lock_guard<std::mutex> guard(gStream.lock);
    renderPcm16(gStream.callback, gStream.context, gStream.block,
                reinterpret_cast<int16_t*>(stream), byteCount / AudioOut::kBytesPerFrame,
                gStream.gain.load(std::memory_order_relaxed));
    gStream.bytesHanded += byteCount;
}

void closeLocked() {
    // SDL_CloseAudioDevice joins the audio thread: no callback runs after it.
    // The stream lock must not be held here, or a callback waiting for it would
    // never let the thread end.
    if (gStream.device != 0) {
        SDL_CloseAudioDevice(gStream.device);
        gStream.device = 0;
    }
    if (gStream.subsystemUp) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        gStream.subsystemUp = false;
    }
    gStream.callback = nullptr;
    gStream.context = nullptr;
}

}  // namespace

void renderPcm16(AudioRenderCallback callback, void* context, float* scratch, int16_t* out,
                 int32_t frameCount, float gain) {
    while (frameCount > 0) {
        const int32_t frames = std::min(frameCount, AudioOut::kMaxFrames);
        callback(context, scratch, frames);
        const size_t samples = static_cast<size_t>(frames) * AudioOut::kChannels;
        convertToPcm16(scratch, out, samples, gain);
        out += samples;
        frameCount -= frames;
    }
}

bool AudioOut::open(AudioRenderCallback callback, void* context) {
    std::lock_guard<std::mutex> control(gStream.control);
    closeLocked();
    if (callback == nullptr) return false;

    gStream.callback = callback;
    gStream.context = context;
    gStream.gain.store(kPcm16Gain);
    gStream.bytesHanded = 0;
    std::fill(std::begin(gStream.block), std::end(gStream.block), 0.0f);

    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        closeLocked();
        return false;
    }
    gStream.subsystemUp = true;

    SDL_AudioSpec desired{};
    desired.freq = kSampleRate;
    desired.format = AUDIO_S16SYS;
    desired.channels = kChannels;
    desired.samples = kDeviceFrames;
    desired.callback = feed;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the hardware wants, so the
    // callback always sees 44100 Hz 16-bit stereo.
    gStream.device = SDL_OpenAudioDevice(nullptr, 0, &desired, &obtained, 0);
    if (gStream.device == 0) {
        closeLocked();
        return false;
    }
    gStream.latencyBytes = static_cast<int32_t>(obtained.samples) * kBytesPerFrame;
    SDL_PauseAudioDevice(gStream.device, 0);
    return true;
}

void AudioOut::close() {
    std::lock_guard<std::mutex> control(gStream.control);
    closeLocked();
}

bool AudioOut::isOpen() {
    std::lock_guard<std::mutex> control(gStream.control);
    return gStream.device != 0;
}

int32_t AudioOut::playPosition() {
    std::lock_guard<std::mutex> guard(gStream.lock);
    // The stream position is a 32-bit byte count and wraps like one.
    return static_cast<int32_t>(static_cast<uint32_t>(gStream.bytesHanded - gStream.latencyBytes));
}

void AudioOut::setVolume(float volume) {
    gStream.gain.store(volume * kPcm16Gain);
}

void AudioOut::wake() {}

void AudioOut::lock() {
    gStream.lock.lock();
}

void AudioOut::unlock() {
    gStream.lock.unlock();
}

}  // namespace velmora
