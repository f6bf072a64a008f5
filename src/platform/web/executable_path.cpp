// In the browser the program has no folder: nothing is installed beside it.
#include "platform/executable_path.h"

namespace velmora {

std::string executableFolder() {
    return "";
}

}  // namespace velmora
