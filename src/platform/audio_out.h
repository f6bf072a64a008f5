// The audio output stream: one device at 44100 Hz, 16-bit signed stereo, whose
// feeder thread pulls float frames from a render callback and converts them to
// clamped 16-bit samples (dsp/pcm16.h). Each platform provides it: SDL's audio
// callback on Linux, a DirectSound ring and a feeder thread of our own on Windows.
#pragma once

#include <cstdint>
#include <optional>

namespace velmora {

// Fills frameCount interleaved stereo frames (2 x frameCount floats, left then
// right, full scale -1.0..+1.0). Called on the feeder thread only, inside the
// stream's lock, for exactly the frames the device consumes, never more than
// AudioOut::kMaxFrames at a time.
using AudioRenderCallback = void (*)(void* context, float* frames, int32_t frameCount);

// Where the feeder stood when the device last asked for frames.
struct AudioPosition {
    int64_t framesHanded = 0;  // frames given to the device before that request
    int64_t atNs = 0;          // Clock::now at the start of that callback
    // Frames the device held after atNs, that callback's own included: all it can
    // play before it asks again. A device that asks late has played them and
    // then nothing of the song (silence or a gap), however long it waits.
    int64_t framesAhead = 0;
};

// The feeder's own cost since the stream opened. Every counter is kept by the
// feeder in preallocated atomics: it never allocates, locks or prints for them.
struct AudioLoad {
    int64_t callbacks = 0;
    int64_t busyNs = 0;         // time spent inside the callbacks, lock wait included
    int64_t lateCallbacks = 0;  // callbacks that took longer than their buffer lasts
    int64_t openNs = 0;         // time since the stream opened
};

// There is one stream per process, so every operation is static.
class AudioOut {
public:
    static constexpr int32_t kSampleRate = 44100;
    static constexpr int32_t kChannels = 2;
    static constexpr int32_t kBytesPerFrame = 4;
    // The largest block one render call is asked for; bigger device requests
    // are split.
    static constexpr int32_t kMaxFrames = 16384;

    // Opens the default device and starts pulling frames from callback. Returns
    // false, with everything released again, when no device can be opened.
    static bool open(AudioRenderCallback callback, void* context);
    // Stops the feeder and releases the device. Harmless when not open, and
    // safe to call twice; once it returns, the callback is never called again.
    static void close();
    static bool isOpen();

    // Byte position (4 bytes per frame) of the sample now audible, counted from
    // the first byte the callback produced; negative while the device's initial
    // latency plays. Approximated as the bytes handed to the device minus the
    // device buffer still queued ahead of the speaker.
    static int32_t playPosition();
    // The feeder's position at its latest callback; empty before the first.
    // Read without the stream lock, so a long render never holds the caller up.
    static std::optional<AudioPosition> position();
    // Frames given to the device since open; call between lock() and unlock().
    static int64_t framesHandedLocked();
    // Frames the device keeps queued ahead of the speaker when it asks for more,
    // as far as the platform tells (with SDL: one obtained buffer, and none for
    // the disk driver, which writes each buffer out as soon as it has it).
    static int32_t latencyFrames();
    // False for a device that plays to nobody (SDL's dummy driver), whose
    // position says nothing about what a listener hears.
    static bool positionIsHeard();
    static AudioLoad load();

    // gain = volume x 32768; read by the feeder at its next conversion.
    static void setVolume(float volume);
    // Cuts the feeder's wait short so it renders now (after a seek); where the
    // device pulls frames when it needs them (SDL) there is no wait and this
    // does nothing.
    static void wake();
    // The lock the feeder holds for the whole of every callback: state the
    // render callback reads may be changed between lock and unlock.
    static void lock();
    static void unlock();
};

}  // namespace velmora
