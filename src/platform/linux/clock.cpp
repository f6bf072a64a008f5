// Clock::now on std::chrono::steady_clock.
#include "platform/clock.h"

#include <chrono>

namespace velmora {

int64_t Clock::now() {
    using Clock = std::chrono::steady_clock;
    const auto ticks = Clock::now().time_since_epoch().count();
    constexpr int64_t frequency = Clock::period::den / Clock::period::num;
    return toNanoseconds(ticks, frequency);
}

}  // namespace velmora
