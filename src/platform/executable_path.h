// Where the running program's executable is, so that the files installed beside
// it (../share/velmora) are found wherever the whole installation was put.
#pragma once

#include <string>

namespace velmora {

// The folder holding the running executable, without a trailing separator;
// empty when the system does not say.
std::string executableFolder();

}  // namespace velmora
