// HeardSongClock: the device position less its latency, followed with a bounded
// correction so that the callbacks' jitter never shows as a jump, and at once
// when the sound stops or skips.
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

int64_t HeardSongClock::targetNs(int64_t nowNs, bool* starved) const {
    if (const auto position = device_()) {
        // Past the sound it held the device plays nothing of the song (an
        // output that starves inserts silence), unless it has been silent so
        // long that it is taken as gone.
        int64_t playedNs = nowNs - position->atNs;
        if (position->framesAhead >= 0) {
            const int64_t aheadNs = Clock::toNanoseconds(position->framesAhead, sampleRate_);
            if (playedNs > aheadNs) {
                *starved = true;
                playedNs = aheadNs + std::max<int64_t>(playedNs - aheadNs - kGoneNs, 0);
            }
        }
        return startSongNs_ + Clock::toNanoseconds(position->heardFrames, sampleRate_) + playedNs;
    }
    return startSongNs_ + (nowNs - startClockNs_) - latencyNs_;
}

int64_t HeardSongClock::songMs() {
    return (heardNs() - offsetNs_) / 1'000'000;
}

int64_t HeardSongClock::heardNs() {
    const int64_t nowNs = clock_();
    if (!device_) {
        shownNs_ = startSongNs_ + (nowNs - startClockNs_);
    } else if (!called_) {
        bool starved = false;
        shownNs_ = targetNs(nowNs, &starved);
    } else {
        // The clock's advance, corrected toward the device by at most half of
        // it: the time never steps back, does not jump on jitter, and still
        // follows a device whose clock drifts from ours.
        const int64_t stepNs = std::max<int64_t>(nowNs - lastCallNs_, 0);
        const int64_t predictedNs = shownNs_ + stepNs;
        // Further off than jitter, the sound stopped (the output starved) or
        // skipped: the time goes to it at once, standing still rather than back.
        bool starved = false;
        const int64_t errorNs = targetNs(nowNs, &starved) - predictedNs;
        if (starved || errorNs > kEasedErrorNs || errorNs < -kEasedErrorNs) {
            shownNs_ = std::max(shownNs_, predictedNs + errorNs);
        } else {
            shownNs_ = predictedNs + std::clamp(errorNs, -stepNs / 2, stepNs / 2);
        }
    }
    called_ = true;
    lastCallNs_ = nowNs;
    return shownNs_;
}

}  // namespace velmora
