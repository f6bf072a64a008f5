// The GL_VERSION reading both systems' windows check the context against.
#include <cstdio>

#include "platform/window.h"

namespace velmora {

std::pair<int, int> parseGlVersion(const std::string& version) {
    int major = 0;
    int minor = 0;
    if (std::sscanf(version.c_str(), "%d.%d", &major, &minor) != 2) return {0, 0};
    return {major, minor};
}

}  // namespace velmora
