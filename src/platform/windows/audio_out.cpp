// AudioOut on DirectSound: one looping ring of 1.5 s, and a feeder thread that
// every 21 ms (or at once when woken) keeps 16384 frames of sound written ahead
// of the play cursor, and silence in the rest of the ring. What it writes is
// heard 16384 frames later; a feeder that falls behind leaves the card playing
// silence, not old sound, and the position counts that time as no song time.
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
#include "platform/audio_stall_hook.h"
#include "platform/audio_stream_figures.h"
#include "platform/clock.h"

namespace velmora {
namespace {

constexpr int32_t kRingFrames = 65536;
constexpr DWORD kRingBytes = kRingFrames * AudioOut::kBytesPerFrame;
// Written ahead of the cursor: the latency. The rest of the ring is silence, so
// that a feeder late by up to a second leaves a gap rather than a repeat.
constexpr int32_t kLeadFrames = 16384;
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
    // Under lock. Device frames count what the card has played since Play, laps
    // of the ring included; stream frames what the callback has rendered.
    DWORD lastCursor = 0;        // ring byte offset of the cursor at the last pass
    int64_t lastPassNs = 0;      // clock at the last pass
    int64_t playedFrames = 0;    // device frames the cursor has passed
    int64_t writtenEnd = 0;      // device frame where the written sound ends
    int64_t framesHanded = 0;    // stream frames rendered since open
    float block[2 * AudioOut::kMaxFrames] = {};
    int16_t pcm[2 * AudioOut::kMaxFrames] = {};

    PublishedPosition position;
    FeederLoad load;
    AudioStallHook stallHook;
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

// Copies byteCount bytes from samples (silence when null) into the ring at
// byte offset from, across its end if need be.
void writeRing(DWORD from, DWORD byteCount, const uint8_t* samples) {
    if (byteCount == 0) return;
    void* region1 = nullptr;
    void* region2 = nullptr;
    DWORD bytes1 = 0;
    DWORD bytes2 = 0;
    HRESULT locked =
        gStream.secondary->Lock(from, byteCount, &region1, &bytes1, &region2, &bytes2, 0);
    if (locked == DSERR_BUFFERLOST) {
        gStream.secondary->Restore();
        locked = gStream.secondary->Lock(from, byteCount, &region1, &bytes1, &region2, &bytes2, 0);
    }
    if (FAILED(locked)) return;
    const auto fill = [&](void* region, DWORD bytes, DWORD offset) {
        if (region == nullptr) return;
        if (samples != nullptr) {
            std::memcpy(region, samples + offset, bytes);
        } else {
            std::memset(region, 0, bytes);
        }
    };
    fill(region1, bytes1, 0);
    fill(region2, bytes2, bytes1);
    gStream.secondary->Unlock(region1, bytes1, region2, bytes2);
}

DWORD ringOffset(int64_t deviceFrame) {
    return static_cast<DWORD>(deviceFrame % kRingFrames) * AudioOut::kBytesPerFrame;
}

// One pass: find how far the card has played, silence what it has played, and
// render up to kLeadFrames ahead of the cursor.
void feedPass() {
    int64_t startNs = 0;
    int32_t frameCount = 0;
    {
        std::lock_guard<std::mutex> guard(gStream.lock);
        startNs = Clock::now();
        const DWORD cursor = playCursor() / kStepBytes * kStepBytes;
        int64_t advance = (static_cast<int64_t>(cursor) - gStream.lastCursor + kRingBytes) %
                          kRingBytes / AudioOut::kBytesPerFrame;
        // A pass more than a ring late does not see the cursor's whole laps:
        // the clock counts them.
        const int64_t elapsedFrames =
            (startNs - gStream.lastPassNs) * AudioOut::kSampleRate / 1'000'000'000;
        if (elapsedFrames > advance) advance += (elapsedFrames - advance) / kRingFrames * kRingFrames;
        // What the card has played is silenced behind it.
        const int64_t silenced = std::min<int64_t>(advance, kRingFrames);
        writeRing(ringOffset(gStream.playedFrames + advance - silenced),
                  static_cast<DWORD>(silenced * AudioOut::kBytesPerFrame), nullptr);
        gStream.playedFrames += advance;
        gStream.lastCursor = cursor;
        gStream.lastPassNs = startNs;
        // The card ran past the written sound: it played silence there, in
        // which no song time passed, and the sound goes on from the cursor.
        gStream.writtenEnd = std::max(gStream.writtenEnd, gStream.playedFrames);
        frameCount = static_cast<int32_t>(
            std::min<int64_t>(gStream.playedFrames + kLeadFrames - gStream.writtenEnd,
                              AudioOut::kMaxFrames));
        if (frameCount > 0) {
            renderPcm16(gStream.callback, gStream.context, gStream.block, gStream.pcm, frameCount,
                        gStream.gain.load(std::memory_order_relaxed));
            writeRing(ringOffset(gStream.writtenEnd),
                      static_cast<DWORD>(frameCount * AudioOut::kBytesPerFrame),
                      reinterpret_cast<const uint8_t*>(gStream.pcm));
            gStream.writtenEnd += frameCount;
            gStream.framesHanded += frameCount;
        } else {
            frameCount = 0;
        }
        // The stream frame under the cursor, published as the frames handed
        // through it plus the latency the reader takes off.
        const int64_t queued = gStream.writtenEnd - gStream.playedFrames;
        gStream.position.publish(gStream.framesHanded - queued + kLeadFrames, startNs, queued);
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
        if (const int32_t stallMs = gStream.stallHook.stallMsAt(gStream.framesHanded)) {
            Sleep(static_cast<DWORD>(stallMs));
        }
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
    gStream.lastCursor = 0;
    gStream.playedFrames = 0;
    gStream.writtenEnd = 0;
    gStream.framesHanded = 0;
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
    gStream.lastPassNs = Clock::now();
    gStream.stallHook.arm();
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
    // The stream frame under the cursor at the feeder's last pass, less the
    // sound written ahead of it; a 32-bit byte count that wraps like one.
    const int64_t heard = gStream.framesHanded - (gStream.writtenEnd - gStream.playedFrames);
    return static_cast<int32_t>(static_cast<uint32_t>(heard * kBytesPerFrame));
}

std::optional<AudioPosition> AudioOut::position() {
    return gStream.position.read();
}

int64_t AudioOut::framesHandedLocked() {
    return gStream.framesHanded;
}

int32_t AudioOut::latencyFrames() {
    return kLeadFrames;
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
