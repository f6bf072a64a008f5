// AudioOut on DirectSound: one looping 65536-byte secondary buffer, and a feeder
// thread that every 21 ms (or at once when woken) refills the part of the ring
// the sound card has played since its last pass. What it writes is heard one
// ring later: a fixed latency of 16384 frames.
#include "platform/audio_out.h"

// windows.h first: the sound headers build on its types.
// clang-format off
#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>
// clang-format on

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

#include "dsp/pcm16.h"
#include "platform/audio_render.h"
#include "platform/audio_stream_figures.h"
#include "platform/clock.h"

namespace velmora {
namespace {

constexpr DWORD kRingBytes = 65536;
constexpr int32_t kRingFrames = kRingBytes / AudioOut::kBytesPerFrame;
constexpr DWORD kPassWaitMs = 21;
// Positions move in steps of 8 frames, so every block is whole frames.
constexpr DWORD kStepBytes = 32;
constexpr DWORD kCloseWaitMs = 1000;
// How long the device may take to open before the show goes on without sound.
constexpr DWORD kCreateWaitMs = 5000;

struct StreamState {
    std::mutex control;  // serialises open and close
    std::mutex lock;     // held by the feeder for every whole pass
    IDirectSound* device = nullptr;
    IDirectSoundBuffer* primary = nullptr;
    IDirectSoundBuffer* secondary = nullptr;
    AudioRenderCallback callback = nullptr;
    void* context = nullptr;
    std::atomic<float> gain{kPcm16Gain};
    std::atomic<int32_t> stopRequest{0};
    HANDLE thread = nullptr;
    HANDLE wakeEvent = nullptr;
    DWORD writePosition = 0;  // ring offset written up to (under lock)
    int64_t bytesHanded = 0;  // bytes given to the callback since open (under lock)
    int32_t lastPosition = -static_cast<int32_t>(kRingBytes);
    float block[2 * AudioOut::kMaxFrames] = {};
    int16_t pcm[2 * AudioOut::kMaxFrames] = {};

    PublishedPosition position;
    FeederLoad load;
};

StreamState gStream;

DWORD playCursor() {
    DWORD play = 0;
    for (;;) {
        const HRESULT result = gStream.secondary->GetCurrentPosition(&play, nullptr);
        if (result != DSERR_BUFFERLOST) return play;
        gStream.secondary->Restore();
    }
}

// One pass: render what the card has played since the last one into the ring.
void feedPass() {
    const int64_t startNs = Clock::now();
    int32_t frameCount = 0;
    {
        std::lock_guard<std::mutex> guard(gStream.lock);
        void* region1 = nullptr;
        void* region2 = nullptr;
        DWORD bytes1 = 0;
        DWORD bytes2 = 0;
        DWORD byteCount = 0;
        for (;;) {
            const DWORD target = playCursor() / kStepBytes * kStepBytes;
            int64_t distance = static_cast<int64_t>(target) - gStream.writePosition;
            if (distance == 0) return;
            if (distance < 0) distance += kRingBytes;
            byteCount = static_cast<DWORD>(distance);
            const DWORD from = gStream.writePosition;
            gStream.bytesHanded += byteCount;
            gStream.writePosition = target;
            const HRESULT locked =
                gStream.secondary->Lock(from, byteCount, &region1, &bytes1, &region2, &bytes2, 0);
            if (locked == DSERR_BUFFERLOST) {
                // The lost region is counted but not rendered.
                gStream.secondary->Restore();
                continue;
            }
            if (FAILED(locked)) region1 = region2 = nullptr;
            break;
        }
        frameCount = static_cast<int32_t>(byteCount / AudioOut::kBytesPerFrame);
        // What is written now is heard a ring later: the stream position under the
        // play cursor is the frames handed through this pass less one ring.
        gStream.position.publish(gStream.bytesHanded / AudioOut::kBytesPerFrame, startNs);
        renderPcm16(gStream.callback, gStream.context, gStream.block, gStream.pcm, frameCount,
                    gStream.gain.load(std::memory_order_relaxed));
        const auto* samples = reinterpret_cast<const uint8_t*>(gStream.pcm);
        if (region1 != nullptr) std::memcpy(region1, samples, bytes1);
        if (region2 != nullptr) std::memcpy(region2, samples + bytes1, bytes2);
        if (region1 != nullptr) gStream.secondary->Unlock(region1, bytes1, region2, bytes2);
    }
    // A pass that outlasts its frames leaves the card ahead of the ring: a click.
    const int64_t tookNs = Clock::now() - startNs;
    const int64_t lastsNs = Clock::toNanoseconds(frameCount, AudioOut::kSampleRate);
    gStream.load.add(tookNs, lastsNs);
}

DWORD WINAPI feederThread(void*) {
    while (gStream.stopRequest.load() == 0) {
        WaitForSingleObject(gStream.wakeEvent, kPassWaitMs);
        if (gStream.stopRequest.load() != 0) break;
        feedPass();
    }
    return 0;
}

template <typename T>
void release(T*& object) {
    if (object != nullptr) object->Release();
    object = nullptr;
}

void closeLocked() {
    ++gStream.stopRequest;
    if (gStream.thread != nullptr) {
        // A feeder still running after the wait keeps the buffers it uses: they
        // are left to the process's end rather than released under it.
        if (WaitForSingleObject(gStream.thread, kCloseWaitMs) != WAIT_OBJECT_0) {
            CloseHandle(gStream.thread);
            gStream.thread = nullptr;
            gStream.secondary = gStream.primary = nullptr;
            gStream.device = nullptr;
            gStream.wakeEvent = nullptr;
            return;
        }
        CloseHandle(gStream.thread);
        gStream.thread = nullptr;
    }
    if (gStream.wakeEvent != nullptr) CloseHandle(gStream.wakeEvent);
    gStream.wakeEvent = nullptr;
    if (gStream.secondary != nullptr) gStream.secondary->Stop();
    release(gStream.secondary);
    release(gStream.primary);
    release(gStream.device);
    gStream.callback = nullptr;
    gStream.context = nullptr;
}

// DirectSoundCreate on a thread of its own, given kCreateWaitMs: under Wine with
// no sound server it can wait forever for a device that will not come, and the
// show must then play on without sound rather than hang at start-up. A creation
// that outlives the wait is left to finish (or not) on its own; its device, if
// it ever comes, is released there.
IDirectSound* createDevice() {
    struct Creation {
        std::atomic<int> owners{2};
        std::atomic<bool> abandoned{false};
        IDirectSound* device = nullptr;
        HRESULT result = E_FAIL;
    };
    auto* creation = new Creation;
    const auto run = [](void* argument) -> DWORD {
        auto* creation = static_cast<Creation*>(argument);
        creation->result = DirectSoundCreate(nullptr, &creation->device, nullptr);
        if (creation->abandoned && creation->device != nullptr) creation->device->Release();
        if (--creation->owners == 0) delete creation;
        return 0;
    };
    HANDLE thread = CreateThread(nullptr, 0, run, creation, 0, nullptr);
    if (thread == nullptr) {
        delete creation;
        return nullptr;
    }
    IDirectSound* device = nullptr;
    if (WaitForSingleObject(thread, kCreateWaitMs) == WAIT_OBJECT_0) {
        if (SUCCEEDED(creation->result)) device = creation->device;
    } else {
        creation->abandoned = true;
    }
    CloseHandle(thread);
    if (--creation->owners == 0) delete creation;
    return device;
}

}  // namespace

bool AudioOut::open(AudioRenderCallback callback, void* context) {
    std::lock_guard<std::mutex> control(gStream.control);
    closeLocked();
    if (callback == nullptr) return false;
    gStream.callback = callback;
    gStream.context = context;
    gStream.stopRequest = 0;
    gStream.writePosition = 0;
    gStream.bytesHanded = 0;
    gStream.lastPosition = -static_cast<int32_t>(kRingBytes);
    gStream.position.clear();
    gStream.load.clear();
    std::fill(std::begin(gStream.block), std::end(gStream.block), 0.0f);

    auto fail = [] {
        closeLocked();
        return false;
    };
    gStream.device = createDevice();
    if (gStream.device == nullptr) return fail();
    HWND window = GetForegroundWindow();
    if (window == nullptr) window = GetDesktopWindow();
    if (FAILED(gStream.device->SetCooperativeLevel(window, DSSCL_PRIORITY))) return fail();

    DSBUFFERDESC primaryDescription{};
    primaryDescription.dwSize = sizeof primaryDescription;
    primaryDescription.dwFlags = DSBCAPS_PRIMARYBUFFER;
    if (FAILED(gStream.device->CreateSoundBuffer(&primaryDescription, &gStream.primary, nullptr))) {
        return fail();
    }
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = kChannels;
    format.nSamplesPerSec = kSampleRate;
    format.nAvgBytesPerSec = kSampleRate * kBytesPerFrame;
    format.nBlockAlign = kBytesPerFrame;
    format.wBitsPerSample = 16;
    DSBUFFERDESC secondaryDescription{};
    secondaryDescription.dwSize = sizeof secondaryDescription;
    secondaryDescription.dwFlags = DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_GLOBALFOCUS;
    secondaryDescription.dwBufferBytes = kRingBytes;
    secondaryDescription.lpwfxFormat = &format;
    if (FAILED(gStream.device->CreateSoundBuffer(&secondaryDescription, &gStream.secondary,
                                                 nullptr))) {
        return fail();
    }
    gStream.primary->SetFormat(&format);

    void* region1 = nullptr;
    void* region2 = nullptr;
    DWORD bytes1 = 0;
    DWORD bytes2 = 0;
    if (FAILED(gStream.secondary->Lock(0, 0, &region1, &bytes1, &region2, &bytes2,
                                       DSBLOCK_ENTIREBUFFER))) {
        return fail();
    }
    if (region1 != nullptr) std::memset(region1, 0, bytes1);
    if (region2 != nullptr) std::memset(region2, 0, bytes2);
    if (FAILED(gStream.secondary->Unlock(region1, bytes1, region2, bytes2))) return fail();

    gStream.wakeEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (gStream.wakeEvent == nullptr) return fail();
    if (FAILED(gStream.secondary->Play(0, 0, DSBPLAY_LOOPING))) return fail();
    gStream.gain.store(kPcm16Gain);
    gStream.load.markOpened();
    gStream.thread = CreateThread(nullptr, 0, feederThread, nullptr, 0, nullptr);
    if (gStream.thread == nullptr) return fail();
    SetThreadPriority(gStream.thread, THREAD_PRIORITY_HIGHEST);
    return true;
}

void AudioOut::close() {
    std::lock_guard<std::mutex> control(gStream.control);
    closeLocked();
}

bool AudioOut::isOpen() {
    std::lock_guard<std::mutex> control(gStream.control);
    return gStream.thread != nullptr;
}

int32_t AudioOut::playPosition() {
    std::lock_guard<std::mutex> guard(gStream.lock);
    if (gStream.secondary == nullptr) return gStream.lastPosition;
    const DWORD play = playCursor();
    int64_t distance = static_cast<int64_t>(play) - gStream.writePosition;
    if (distance < 0) distance += kRingBytes;
    // The feeder has not run for about 93 ms: the last answer stands.
    if (distance >= kRingBytes / 4) return gStream.lastPosition;
    gStream.lastPosition =
        static_cast<int32_t>(static_cast<uint32_t>(gStream.bytesHanded - kRingBytes + distance));
    return gStream.lastPosition;
}

std::optional<AudioPosition> AudioOut::position() {
    return gStream.position.read();
}

int64_t AudioOut::framesHandedLocked() {
    return gStream.bytesHanded / kBytesPerFrame;
}

int32_t AudioOut::latencyFrames() {
    return kRingFrames;
}

bool AudioOut::positionIsHeard() {
    std::lock_guard<std::mutex> control(gStream.control);
    return gStream.thread != nullptr;
}

AudioLoad AudioOut::load() {
    return gStream.load.read();
}

void AudioOut::setVolume(float volume) {
    gStream.gain.store(volume * kPcm16Gain);
}

void AudioOut::wake() {
    if (gStream.wakeEvent != nullptr) SetEvent(gStream.wakeEvent);
}

void AudioOut::lock() {
    gStream.lock.lock();
}

void AudioOut::unlock() {
    gStream.lock.unlock();
}

}  // namespace velmora
