// Clock::now on the performance counter.
#include "platform/clock.h"

#include <windows.h>

namespace velmora {

int64_t Clock::now() {
    // The frequency is fixed at boot; asked once.
    static const int64_t frequency = [] {
        LARGE_INTEGER value;
        QueryPerformanceFrequency(&value);
        return static_cast<int64_t>(value.QuadPart);
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return toNanoseconds(counter.QuadPart, frequency);
}

}  // namespace velmora
