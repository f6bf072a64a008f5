// Clock::now on std::chrono::steady_clock.
#include "platform/clock.h"

#include <chrono>

namespace velmora {

int64_t Clock::now() {
    using Steady = std::chrono::steady_clock;
    const auto ticks = Steady::now().time_since_epoch().count();
    // Ticks per second from the clock's period: a period of 1/1000000000 gives 1000000000.
    constexpr int64_t frequency = Steady::period::den / Steady::period::num;
    return toNanoseconds(ticks, frequency);
}

}  // namespace velmora
