// The audio output stream: one SDL audio device at 44100 Hz, 16-bit signed
// stereo, whose callback thread is the feeder that pulls float frames from a
// render callback and converts them to clamped 16-bit samples.
#pragma once

#include <cstdint>

namespace velmora {

// Fills frameCount interleaved stereo frames (2 x frameCount floats, left then
// right, full scale -1.0..+1.0). Called on the feeder thread only, inside the
// stream's lock, for exactly the frames the device consumes, never more than
// AudioOut::kMaxFrames at a time.
using AudioRenderCallback = void (*)(void* context, float* frames, int32_t frameCount);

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
    // gain = volume x 32768; read by the feeder at its next conversion.
    static void setVolume(float volume);
    // With SDL the device pulls frames when it needs them, so there is no wait
    // to cut short: this does nothing.
    static void wake();
    // The lock the feeder holds for the whole of every callback: state the
    // render callback reads may be changed between lock and unlock.
    static void lock();
    static void unlock();
};

// The feeder's work for one device request: renders frameCount frames through
// callback in blocks of at most AudioOut::kMaxFrames (scratch holds one such
// block of floats) and converts them to 16-bit samples at out with gain. The
// offline WAV writer uses it too, so both paths make the same samples.
void renderPcm16(AudioRenderCallback callback, void* context, float* scratch, int16_t* out,
                 int32_t frameCount, float gain);

}  // namespace velmora
