// --version text of velmora and velmora-songc.
#include "version/version.h"

namespace velmora {

// Defined by the source the build writes at each build (empty outside a checkout).
extern const char kBuildCommit[];

std::string versionText(const std::string& program) {
    std::string text = program + " " + VELMORA_VERSION;
    if (kBuildCommit[0] != '\0') text += " (commit " + std::string(kBuildCommit) + ")";
    return text;
}

}  // namespace velmora
