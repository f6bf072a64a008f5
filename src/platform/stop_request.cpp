// The message of an output job stopped on request, the same on every OS.
#include "platform/stop_request.h"

#include <cstdio>

namespace velmora {

int endStoppedOutput(const char* program, const char* job) {
    std::fprintf(stderr, "%s: %s stopped; no file written\n", program, job);
    std::fflush(stderr);
    return endByStopRequest();
}

}  // namespace velmora
