// The programs' version: the project version CMake was given, and the git commit
// the build came from when it was built from a checkout.
#pragma once

#include <string>

namespace velmora {

// "PROGRAM VERSION" or "PROGRAM VERSION (commit HASH)", without a newline.
std::string versionText(const std::string& program);

}  // namespace velmora
