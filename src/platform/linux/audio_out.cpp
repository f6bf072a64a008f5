// AudioOut on an SDL audio device. SDL's audio thread calls feed() whenever the
// device needs more frames; feed() holds the stream lock for the whole call,
// asks the render callback for the frames in blocks of at most kMaxFrames and
// converts them straight into SDL's buffer.
#include "platform/audio_out.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

#include "dsp/pcm16.h"
#include "platform/audio_render.h"
#include "platform/audio_stall_hook.h"
#include "platform/audio_stream_figures.h"
#include "platform/clock.h"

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
    int64_t bytesHanded = 0;    // bytes given to the device since open (under lock)
    int32_t latencyBytes = 0;   // one device buffer queued ahead of the speaker
    int32_t latencyFrames = 0;  // what the position's reader takes as queued
    bool positionIsHeard = false;
    float block[2 * AudioOut::kMaxFrames] = {};

    PublishedPosition position;
    FeederLoad load;
    AudioStallHook stallHook;
};

// One stream per process; the block buffer lives here so the feeder never
// allocates.
StreamState gStream;

void feed(void*, Uint8* stream, int byteCount) {
    const int32_t frameCount = byteCount / AudioOut::kBytesPerFrame;
    if (const int32_t stallMs = gStream.stallHook.stallMsAt(gStream.bytesHanded / AudioOut::kBytesPerFrame)) {
        SDL_Delay(static_cast<Uint32>(stallMs));
    }
    const int64_t startNs = Clock::now();
    {
        std::lock_guard<std::mutex> guard(gStream.lock);
        // Heard from startNs on: what is queued ahead of the speaker, then this.
        gStream.position.publish(gStream.bytesHanded / AudioOut::kBytesPerFrame, startNs,
                                 gStream.latencyFrames + frameCount);
        renderPcm16(gStream.callback, gStream.context, gStream.block,
                    reinterpret_cast<int16_t*>(stream), frameCount,
                    gStream.gain.load(std::memory_order_relaxed));
        gStream.bytesHanded += byteCount;
    }
    // A callback that outlasts its buffer leaves the device without sound: a click.
    const int64_t tookNs = Clock::now() - startNs;
    const int64_t lastsNs = Clock::toNanoseconds(frameCount, AudioOut::kSampleRate);
    gStream.load.add(tookNs, lastsNs);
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

bool AudioOut::open(AudioRenderCallback callback, void* context) {
    std::lock_guard<std::mutex> control(gStream.control);
    closeLocked();
    if (callback == nullptr) return false;

    gStream.callback = callback;
    gStream.context = context;
    gStream.gain.store(kPcm16Gain);
    gStream.bytesHanded = 0;
    gStream.position.clear();
    gStream.load.clear();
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
    // Measured with SDL 2.26: the dummy and disk drivers take each buffer at
    // once and then wait as long as it lasts; a sound card's driver asks for
    // the next buffer while one is still queued ahead of the speaker.
    const char* driver = SDL_GetCurrentAudioDriver();
    const bool dummy = driver != nullptr && std::strcmp(driver, "dummy") == 0;
    const bool disk = driver != nullptr && std::strcmp(driver, "disk") == 0;
    gStream.positionIsHeard = !dummy;
    gStream.latencyFrames = dummy || disk ? 0 : static_cast<int32_t>(obtained.samples);
    gStream.stallHook.arm();
    gStream.load.markOpened();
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

std::optional<AudioPosition> AudioOut::position() {
    return gStream.position.read();
}

int64_t AudioOut::framesHandedLocked() {
    return gStream.bytesHanded / kBytesPerFrame;
}

int32_t AudioOut::latencyFrames() {
    std::lock_guard<std::mutex> control(gStream.control);
    return gStream.latencyFrames;
}

bool AudioOut::positionIsHeard() {
    std::lock_guard<std::mutex> control(gStream.control);
    return gStream.device != 0 && gStream.positionIsHeard;
}

AudioLoad AudioOut::load() {
    return gStream.load.read();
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
