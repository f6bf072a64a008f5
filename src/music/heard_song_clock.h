// The song time the listener hears now: the audio device's position at its
// latest callback carried forward by the clock, eased so that the time the
// picture reads rises smoothly every frame. Without an audible device it is the
// plain clock.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace velmora {

// Where the device stood at one of its callbacks.
struct DevicePosition {
    int64_t heardFrames = 0;  // song frames the listener had heard then; negative before the first
    int64_t atNs = 0;         // clock reading at that callback
};

class HeardSongClock {
public:
    // A clock reading in signed 64-bit nanoseconds.
    using ClockFunction = std::function<int64_t()>;
    // The device's latest position; empty until it first calls back.
    using PositionFunction = std::function<std::optional<DevicePosition>()>;

    HeardSongClock(ClockFunction clock, int32_t sampleRate);

    // The song starts at startMs now. device null: nothing audible reports a
    // position (no device, or one that plays nowhere), and the song time is the
    // clock. Until the device first calls back, its sound is taken to be
    // latencyFrames behind the clock.
    void start(int64_t startMs, PositionFunction device, int64_t latencyFrames);
    // Moves the picture later (positive) or earlier against the sound.
    void setOffsetMs(int64_t offsetMs) { offsetNs_ = offsetMs * 1'000'000; }

    // Song time for the picture now, in milliseconds truncated toward zero.
    // Between two starts it never decreases, and each call moves it by the
    // clock's advance since the previous call, corrected by at most half of it.
    int64_t songMs();

private:
    // Song time the device position puts at nowNs, in nanoseconds.
    int64_t targetNs(int64_t nowNs) const;

    ClockFunction clock_;
    int32_t sampleRate_;
    PositionFunction device_;
    int64_t latencyNs_ = 0;  // assumed delay before the first callback
    int64_t startSongNs_ = 0;
    int64_t startClockNs_ = 0;
    int64_t offsetNs_ = 0;
    int64_t shownNs_ = 0;     // song time given at the previous call
    int64_t lastCallNs_ = 0;  // clock reading at the previous call
    bool called_ = false;     // a call since start
};

}  // namespace velmora
