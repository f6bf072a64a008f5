// Clock::now in the browser: performance.now, the time base the audio context's
// output timestamps are given in.
#include <emscripten.h>

#include <cmath>

#include "platform/clock.h"

namespace velmora {

int64_t Clock::now() {
    return std::llround(emscripten_get_now() * 1e6);
}

}  // namespace velmora
