// The song time the listener hears now: the audio device's position at its
// latest callback carried forward by the clock, but never past the sound the
// device held then, eased so that the time the picture reads rises smoothly
// every frame, and held or moved at once when the sound stops or skips. Without
// an audible device it is the plain clock.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace velmora {

// Where the device stood at one of its callbacks.
struct DevicePosition {
    int64_t heardFrames = 0;  // song frames the listener had heard then; negative before the first
    int64_t atNs = 0;         // clock reading at that callback
    // Frames the device held then and could play without calling back again;
    // negative: no limit known.
    int64_t framesAhead = -1;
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
    // Between two starts it never decreases. Each call moves it by the clock's
    // advance since the previous call, corrected by at most half of it while it
    // is within kEasedErrorNs of the device; further off (the sound stopped or
    // skipped) it goes straight to the device's time, or stands still rather
    // than go back.
    int64_t songMs();
    // The same time in nanoseconds, without the offset: where the sound is.
    int64_t heardNs();

    // Errors up to this are the callbacks' jitter and are eased away.
    static constexpr int64_t kEasedErrorNs = 40'000'000;
    // A device silent this long after the sound it held has run out is taken as
    // gone (unplugged, or a sound server that died): the time goes on with the
    // clock from there rather than stop the show for good.
    static constexpr int64_t kGoneNs = 2'000'000'000;

private:
    // Song time the device position puts at nowNs, in nanoseconds; starved set
    // when the device has played all it held and is silent since.
    int64_t targetNs(int64_t nowNs, bool* starved) const;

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
