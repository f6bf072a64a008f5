// Short text for times in seconds.
#include "app/cli/seconds_text.h"

#include <cstdio>

namespace velmora {

std::string formatSeconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g s", seconds);
    return text;
}

}  // namespace velmora
