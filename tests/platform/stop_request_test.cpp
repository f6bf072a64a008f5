// A stop request raised by a signal handler is seen by another thread, as
// --video's audio-feeding thread polls it; run under ThreadSanitizer in CI,
// where a flag that is not an atomic is a data race.
#include "platform/stop_request.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>
#include <thread>

namespace velmora {
namespace {

TEST(StopRequestTest, AThreadPollingTheFlagSeesTheSignalsRequest) {
    catchStopRequests();
    ASSERT_FALSE(stopRequested());
    std::atomic<bool> polling{false};
    std::thread poller([&] {
        polling = true;
        while (!stopRequested()) std::this_thread::yield();
    });
    while (!polling) std::this_thread::yield();
    // The handler runs on this thread; the poller ends only if it sees it.
    ASSERT_EQ(::raise(SIGINT), 0);
    poller.join();
    EXPECT_TRUE(stopRequested());
}

}  // namespace
}  // namespace velmora
