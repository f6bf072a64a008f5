// HeardSongClock with a hand-set clock and a simulated audio device: the time
// follows what the device has played less its latency, rises smoothly across
// irregular callbacks, holds while the sound starves and jumps when it skips,
// and keeps to the clock without a device or once the device is gone.
#include "music/heard_song_clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace velmora {
namespace {

constexpr int64_t kMs = 1'000'000;
constexpr int32_t kRate = 44100;
constexpr int64_t kBufferFrames = 1024;

// A device that asks for kBufferFrames every buffer's length of its own clock,
// with latencyFrames queued ahead of the speaker.
struct SimulatedDevice {
    int64_t latencyFrames = 1024;
    int64_t firstCallbackNs = 1 * kMs;
    double speed = 1.0;             // its clock against ours
    int64_t stopsAtNs = INT64_MAX;  // no callbacks from here on
    int64_t lateEveryOtherNs = 0;   // every odd callback comes this late

    int64_t callbackNs(int64_t k) const {
        const double periodNs = kBufferFrames * 1e9 / kRate / speed;
        return firstCallbackNs + std::llround(k * periodNs) + (k % 2 == 1 ? lateEveryOtherNs : 0);
    }
    std::optional<DevicePosition> position(int64_t nowNs) const {
        std::optional<DevicePosition> latest;
        for (int64_t k = 0; callbackNs(k) <= nowNs && callbackNs(k) < stopsAtNs; ++k) {
            latest = DevicePosition{k * kBufferFrames - latencyFrames, callbackNs(k),
                                    latencyFrames + kBufferFrames};
        }
        return latest;
    }
    // What the speaker plays at nowNs, in song milliseconds.
    double heardMs(int64_t nowNs) const {
        const double playedNs = (nowNs - firstCallbackNs) * speed;
        return playedNs / 1e6 - latencyFrames * 1000.0 / kRate;
    }
};

class HeardSongClockTest : public testing::Test {
protected:
    void startWith(const SimulatedDevice& device, int64_t startMs = 0) {
        device_ = device;
        clock_.start(
            startMs, [this] { return device_.position(nowNs_); }, device.latencyFrames);
    }
    int64_t at(int64_t ns) {
        nowNs_ = ns;
        return clock_.songMs();
    }
    int64_t nowNs_ = 0;
    SimulatedDevice device_;
    HeardSongClock clock_{[this] { return nowNs_; }, kRate};
};

TEST_F(HeardSongClockTest, WithoutADeviceItIsThePlainClock) {
    struct Case {
        int64_t startMs, offsetMs, clockNs, songMs;
    };
    const Case cases[] = {
        {0, 0, 0, 0},                // no delay at the start
        {0, 0, 100 * kMs, 100},      // nor in the first 200 ms
        {0, 0, 5 * kMs / 2, 2},      // truncated toward zero
        {10000, 0, 1 * kMs, 10001},  // from a later song time
        {0, 80, 100 * kMs, 20},      // the picture 80 ms later
        {0, -40, 100 * kMs, 140},    // or 40 ms earlier
    };
    for (const Case& c : cases) {
        nowNs_ = 0;
        clock_.start(c.startMs, nullptr, 1024);
        clock_.setOffsetMs(c.offsetMs);
        EXPECT_EQ(at(c.clockNs), c.songMs) << c.startMs << " " << c.offsetMs << " " << c.clockNs;
    }
}

TEST_F(HeardSongClockTest, FollowsTheDevicePositionLessItsLatency) {
    SimulatedDevice device;
    device.latencyFrames = 2048;        // 46.4 ms
    device.firstCallbackNs = 40 * kMs;  // and its sound starts 40 ms after the song's
    startWith(device);
    for (int64_t ns = 0; ns < 3000 * kMs; ns += 16'667'000) {
        const int64_t ms = at(ns);
        if (ns > 300 * kMs) {
            ASSERT_NEAR(ms, device.heardMs(ns), 1.0) << ns;
        }
    }
    // The offset moves the picture against what is heard, nothing else.
    clock_.setOffsetMs(100);
    EXPECT_NEAR(at(3100 * kMs), device.heardMs(3100 * kMs) - 100, 1.0);
}

TEST_F(HeardSongClockTest, TheFirst200MsRiseFromTheDeviceLatency) {
    SimulatedDevice device;
    device.firstCallbackNs = 30 * kMs;  // the device takes a while to open
    startWith(device);
    // Before its first callback the sound is a latency behind the clock.
    EXPECT_EQ(at(10 * kMs), -13);
    int64_t last = -13;
    for (int64_t ns = 20 * kMs; ns <= 200 * kMs; ns += 10 * kMs) {
        const int64_t ms = at(ns);
        EXPECT_GE(ms, last) << ns;
        last = ms;
    }
    // Nothing like the fixed 200 ms behind: what the device has played by now.
    EXPECT_NEAR(last, device.heardMs(200 * kMs), 8.0);
}

TEST_F(HeardSongClockTest, RisesSmoothlyAcrossIrregularCallbacks) {
    SimulatedDevice device;
    device.lateEveryOtherNs = 18 * kMs;  // callbacks in pairs, as a server batching them
    startWith(device);
    const int64_t frameSteps[] = {16 * kMs, 5 * kMs, 33 * kMs, 17 * kMs, 1 * kMs, 40 * kMs};
    int64_t ns = 0;
    int64_t lastMs = at(ns);
    for (int i = 0; i < 300; ++i) {
        const int64_t stepNs = frameSteps[i % 6];
        ns += stepNs;
        const int64_t ms = at(ns);
        // Never back, and never more than half a frame off the clock's own step
        // (plus a millisecond of truncation).
        ASSERT_GE(ms, lastMs) << ns;
        ASSERT_LE(std::abs((ms - lastMs) - stepNs / kMs), stepNs / kMs / 2 + 1) << ns;
        lastMs = ms;
    }
    EXPECT_NEAR(lastMs, device.heardMs(ns), 18.0);
}

TEST_F(HeardSongClockTest, FollowsADeviceWhoseClockDrifts) {
    SimulatedDevice device;
    device.speed = 1.005;  // half a percent fast: 100 ms over 20 s
    startWith(device);
    for (int64_t ns = 0; ns <= 20000 * kMs; ns += 16'667'000) at(ns);
    EXPECT_NEAR(at(20000 * kMs), device.heardMs(20000 * kMs), 2.0);
}

TEST_F(HeardSongClockTest, ADeviceThatStopsCallingBackHoldsTheTimeThenIsTakenAsGone) {
    SimulatedDevice device;
    device.stopsAtNs = 1000 * kMs;
    startWith(device);
    for (int64_t ns = 0; ns <= 1000 * kMs; ns += 16'667'000) at(ns);
    // It played what it held (its queue and the last buffer) and nothing since.
    const double heldUpToMs = device.heardMs(1000 * kMs) + 2 * kBufferFrames * 1000.0 / kRate;
    const int64_t atStall = at(1500 * kMs);
    EXPECT_NEAR(atStall, heldUpToMs, 24.0);
    EXPECT_EQ(at(2500 * kMs), atStall);
    // Silent for longer than kGoneNs: the clock takes over from where it stood.
    const int64_t goneAtNs = 1000 * kMs + HeardSongClock::kGoneNs + 50 * kMs;
    const int64_t atGone = at(goneAtNs);
    EXPECT_NEAR(at(goneAtNs + 2000 * kMs) - atGone, 2000, 1.0);
}

// A device whose sound stops for a while (the output starves: silence is
// inserted, no song time passes) or skips ahead (frames are dropped), at 3 s.
TEST_F(HeardSongClockTest, FollowsTheSoundThroughStarvationAndSkips) {
    struct Case {
        const char* what;
        int64_t silenceNs, skipFrames;
    };
    const Case cases[] = {
        {"starves 500 ms", 500 * kMs, 0},
        {"starves 80 ms", 80 * kMs, 0},
        {"skips 300 ms", 0, 13230},
    };
    constexpr int64_t kEventNs = 3000 * kMs;
    constexpr int64_t kFrameNs = 16'667'000;
    constexpr int64_t kBufferNs = kBufferFrames * 1'000'000'000 / kRate;
    for (const Case& c : cases) {
        // The song frame heard at t: the device's progress less the silence, plus the skip.
        const auto heardFrames = [&](int64_t t) -> double {
            double ns = static_cast<double>(t - kMs);
            if (t > kEventNs) ns -= static_cast<double>(std::min(t - kEventNs, c.silenceNs));
            return ns * kRate / 1e9 - kBufferFrames + (t > kEventNs ? c.skipFrames : 0);
        };
        // A callback whenever another buffer has been played: heard is then a
        // whole number of buffers less the queue, and the device holds two.
        const auto position = [&](int64_t t) -> std::optional<DevicePosition> {
            int64_t last = -1;
            int64_t lastNs = 0;
            for (int64_t ns = kMs; ns <= t; ns += kMs / 4) {
                const auto k = static_cast<int64_t>((heardFrames(ns) + kBufferFrames) / kBufferFrames);
                if (k != last) {
                    last = k;
                    lastNs = ns;
                }
            }
            if (last < 0) return std::nullopt;
            return DevicePosition{last * kBufferFrames - kBufferFrames, lastNs, 2 * kBufferFrames};
        };
        nowNs_ = 0;
        clock_.start(0, [&] { return position(nowNs_); }, kBufferFrames);
        double worstMs = 0;
        int64_t lastMs = INT64_MIN;
        int64_t ns = 2500 * kMs;
        for (; ns < 5000 * kMs; ns += kFrameNs) {
            const int64_t ms = at(ns);
            ASSERT_GE(ms, lastMs) << c.what << " " << ns;
            lastMs = ms;
            // A skip is known at the device's next callback, a buffer later.
            if (c.skipFrames > 0 && ns >= kEventNs && ns < kEventNs + kBufferNs) continue;
            worstMs = std::max(worstMs, std::abs(ms - heardFrames(ns) * 1000.0 / kRate));
        }
        // Within what the device holds (two buffers) of what is heard, whatever
        // the output did; and back on it once the sound plays on.
        EXPECT_LE(worstMs, 2 * kBufferFrames * 1000.0 / kRate) << c.what;
        EXPECT_NEAR(lastMs, heardFrames(ns - kFrameNs) * 1000.0 / kRate, 2.0) << c.what;
    }
}

}  // namespace
}  // namespace velmora
