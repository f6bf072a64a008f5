// HeardSongClock: the device position less its latency, followed with a bounded
// correction so that the callbacks' jitter never shows as a jump.
#include "music/heard_song_clock.h"

#include <algorithm>
#include <utility>

#include "platform/clock.h"

namespace velmora {

HeardSongClock::HeardSongClock(ClockFunction clock, int32_t sampleRate)
    : clock_(std::move(clock)), sampleRate_(sampleRate) {}

void HeardSongClock::start(int64_t startMs, PositionFunction device, int64_t latencyFrames) {
    device_ = std::move(device);
    latencyNs_ = Clock::toNanoseconds(latencyFrames, sampleRate_);
    startSongNs_ = startMs * 1'000'000;
    startClockNs_ = clock_();
    called_ = false;
}

int64_t HeardSongClock::targetNs(int64_t nowNs) const {
    if (const auto position = device_()) {
        return startSongNs_ + Clock::toNanoseconds(position->heardFrames, sampleRate_) +
               (nowNs - position->atNs);
    }
    return startSongNs_ + (nowNs - startClockNs_) - latencyNs_;
}

int64_t HeardSongClock::songMs() {
    const int64_t nowNs = clock_();
    if (!device_) {
        shownNs_ = startSongNs_ + (nowNs - startClockNs_);
    } else if (!called_) {
        shownNs_ = targetNs(nowNs);
    } else {
        // The clock's advance, corrected toward the device by at most half of
        // it: the time never steps back, never jumps, and still follows a device
        // whose clock drifts from ours or that stalled for a while.
        const int64_t stepNs = std::max<int64_t>(nowNs - lastCallNs_, 0);
        const int64_t predictedNs = shownNs_ + stepNs;
        const int64_t errorNs = targetNs(nowNs) - predictedNs;
        shownNs_ = predictedNs + std::clamp(errorNs, -stepNs / 2, stepNs / 2);
    }
    called_ = true;
    lastCallNs_ = nowNs;
    return (shownNs_ - offsetNs_) / 1'000'000;
}

}  // namespace velmora
