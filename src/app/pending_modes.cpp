// Stand-ins for the tool modes that have not landed yet. Whoever adds a mode's own
// file deletes its function here.
#include <cstdio>

#include "app/modes.h"

namespace velmora {
namespace {

int notAvailable(const char* option) {
    std::fprintf(stderr, "velmora: %s is not available in this build\n", option);
    return 2;
}

}  // namespace

int runVideo(const Options&) {
    return notAvailable("--video");
}

}  // namespace velmora
