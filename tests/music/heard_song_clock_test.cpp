// HeardSongClock with a hand-set clock and a simulated audio device: the time
// follows what the device has played less its latency, rises smoothly across
// irregular callbacks, and keeps to the clock without a device or once the
// device falls silent.
#include "music/heard_song_clock.h"

#include <gtest/gtest.h>

#include <cmath>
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
            latest = DevicePosition{k * kBufferFrames - latencyFrames, callbackNs(k)};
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

TEST_F(HeardSongClockTest, ADeviceThatStopsCallingBackLeavesTheTimeToTheClock) {
    SimulatedDevice device;
    device.stopsAtNs = 1000 * kMs;
    startWith(device);
    for (int64_t ns = 0; ns <= 1000 * kMs; ns += 16'667'000) at(ns);
    const int64_t atStall = at(1500 * kMs);
    EXPECT_NEAR(atStall, device.heardMs(1500 * kMs), 1.0);
    EXPECT_NEAR(at(5000 * kMs) - atStall, 3500, 1.0);
}

}  // namespace
}  // namespace velmora
