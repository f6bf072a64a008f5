// AudioOut against SDL's dummy audio driver (set by the test environment), and
// the block splitting it shares with the WAV writer.
#include "platform/audio_out.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "dsp/pcm16.h"
#include "platform/audio_render.h"
#include "platform/clock.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;

// What the render callback saw. Written on the feeder thread only.
struct Recorder {
    std::atomic<int64_t> calls{0};
    std::atomic<int64_t> frames{0};
    std::atomic<int32_t> largest{0};
    std::atomic<int32_t> smallest{AudioOut::kMaxFrames + 1};
    std::atomic<bool> otherThread{true};
    std::thread::id mainThread = std::this_thread::get_id();

    static void render(void* context, float* out, int32_t frameCount) {
        auto* self = static_cast<Recorder*>(context);
        for (int32_t i = 0; i < 2 * frameCount; ++i) out[i] = 0.25f;
        if (frameCount > self->largest) self->largest = frameCount;
        if (frameCount < self->smallest) self->smallest = frameCount;
        if (std::this_thread::get_id() == self->mainThread) self->otherThread = false;
        self->frames += frameCount;
        self->calls += 1;
    }
};

bool waitForCalls(const Recorder& recorder, int64_t atLeast) {
    for (int i = 0; i < 300 && recorder.calls < atLeast; ++i) std::this_thread::sleep_for(10ms);
    return recorder.calls >= atLeast;
}

class AudioOutTest : public testing::Test {
protected:
    void SetUp() override {
        const char* driver = std::getenv("SDL_AUDIODRIVER");
        if (driver == nullptr) GTEST_SKIP() << "needs SDL_AUDIODRIVER=dummy or disk";
    }
    void TearDown() override { AudioOut::close(); }
    Recorder recorder;
};

TEST_F(AudioOutTest, CloseWithoutOpenAndTwiceIsHarmless) {
    AudioOut::close();
    AudioOut::close();
    EXPECT_FALSE(AudioOut::isOpen());
    ASSERT_TRUE(AudioOut::open(Recorder::render, &recorder));
    EXPECT_TRUE(AudioOut::isOpen());
    AudioOut::close();
    AudioOut::close();
    EXPECT_FALSE(AudioOut::isOpen());
    // It opens again after being closed.
    ASSERT_TRUE(AudioOut::open(Recorder::render, &recorder));
    EXPECT_TRUE(waitForCalls(recorder, 1));
}

TEST_F(AudioOutTest, FeederCallsBackOnItsOwnThreadUntilClosed) {
    ASSERT_TRUE(AudioOut::open(Recorder::render, &recorder));
    ASSERT_TRUE(waitForCalls(recorder, 3));
    AudioOut::close();
    const int64_t callsAtClose = recorder.calls;
    std::this_thread::sleep_for(150ms);
    EXPECT_EQ(recorder.calls, callsAtClose) << "render call after close returned";
    EXPECT_TRUE(recorder.otherThread);
    EXPECT_GT(recorder.smallest, 0);
    EXPECT_LE(recorder.largest, AudioOut::kMaxFrames);
}

TEST_F(AudioOutTest, CallbackRunsInsideTheStreamLock) {
    ASSERT_TRUE(AudioOut::open(Recorder::render, &recorder));
    ASSERT_TRUE(waitForCalls(recorder, 1));
    AudioOut::lock();
    // A callback already past the lock when we took it may still finish.
    std::this_thread::sleep_for(60ms);
    const int64_t callsWhileLocked = recorder.calls;
    std::this_thread::sleep_for(150ms);
    const int64_t callsAfterWait = recorder.calls;
    AudioOut::unlock();
    EXPECT_EQ(callsAfterWait, callsWhileLocked);
    EXPECT_TRUE(waitForCalls(recorder, callsWhileLocked + 1));
}

TEST_F(AudioOutTest, PlayPositionTrailsTheRenderedBytes) {
    ASSERT_TRUE(AudioOut::open(Recorder::render, &recorder));
    ASSERT_TRUE(waitForCalls(recorder, 4));
    const int32_t position = AudioOut::playPosition();
    const int64_t renderedBytes = recorder.frames * AudioOut::kBytesPerFrame;
    EXPECT_GT(position, 0);
    EXPECT_LT(position, renderedBytes);
    EXPECT_EQ(position % AudioOut::kBytesPerFrame, 0);
}

TEST(AudioOutOpen, RefusesANullCallback) {
    EXPECT_FALSE(AudioOut::open(nullptr, nullptr));
    EXPECT_FALSE(AudioOut::isOpen());
}

// A callback that stamps each block with its own index, to see how a request
// was split.
struct BlockStamper {
    std::vector<int32_t> sizes;
    static void render(void* context, float* out, int32_t frameCount) {
        auto* self = static_cast<BlockStamper*>(context);
        const float stamp = static_cast<float>(self->sizes.size() + 1) / 8.0f;
        for (int32_t i = 0; i < 2 * frameCount; ++i) out[i] = stamp;
        self->sizes.push_back(frameCount);
    }
};

TEST(RenderPcm16, SplitsLargeRequestsIntoBlocksOfAtMost16384Frames) {
    struct Case {
        int32_t frames;
        std::vector<int32_t> blocks;
    };
    const Case cases[] = {
        {0, {}}, {1, {1}}, {16384, {16384}}, {16385, {16384, 1}}, {40000, {16384, 16384, 7232}},
    };
    std::vector<float> scratch(2 * AudioOut::kMaxFrames);
    for (const Case& c : cases) {
        BlockStamper stamper;
        std::vector<int16_t> out(2 * static_cast<size_t>(c.frames) + 2, 7);
        renderPcm16(BlockStamper::render, &stamper, scratch.data(), out.data(), c.frames,
                    0.5f * 32768.0f);
        EXPECT_EQ(stamper.sizes, c.blocks) << c.frames << " frames";
        // Each output sample carries its block's stamp, converted, and nothing
        // past the request is written.
        size_t sample = 0;
        for (size_t block = 0; block < c.blocks.size(); ++block) {
            const int16_t expected = static_cast<int16_t>(2048 * (block + 1));
            for (int32_t i = 0; i < 2 * c.blocks[block]; ++i, ++sample) {
                ASSERT_EQ(out[sample], expected) << c.frames << " frames, sample " << sample;
            }
        }
        EXPECT_EQ(out[sample], 7);
        EXPECT_EQ(out[sample + 1], 7);
    }
}

TEST_F(AudioOutTest, ReportsItsPositionAndLoadWithoutTheStreamLock) {
    ASSERT_TRUE(AudioOut::open(Recorder::render, &recorder));
    ASSERT_TRUE(waitForCalls(recorder, 3));
    // Inside the lock no callback is half done: the latest one started after
    // every earlier frame was handed, and its own frames are handed now.
    AudioOut::lock();
    const auto position = AudioOut::position();
    const int64_t handed = AudioOut::framesHandedLocked();
    const int64_t rendered = recorder.frames;
    AudioOut::unlock();
    ASSERT_TRUE(position.has_value());
    EXPECT_EQ(handed, rendered);
    EXPECT_LT(position->framesHanded, handed);
    EXPECT_GE(position->framesHanded, handed - AudioOut::kMaxFrames);
    EXPECT_LE(position->atNs, Clock::now());

    const AudioLoad load = AudioOut::load();
    EXPECT_GE(load.callbacks, 3);
    EXPECT_GT(load.busyNs, 0);
    EXPECT_LT(load.busyNs, load.openNs);
    // Neither test driver plays to anyone with a buffer queued ahead of it.
    EXPECT_EQ(AudioOut::latencyFrames(), 0);
    EXPECT_EQ(AudioOut::positionIsHeard(), std::string(std::getenv("SDL_AUDIODRIVER")) != "dummy");
}

}  // namespace
}  // namespace velmora
