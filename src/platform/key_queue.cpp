// The frame loop's check of the key queue.
#include "platform/key_queue.h"

#include <utility>

namespace velmora {

bool takeKeysForEscape(std::vector<int32_t>& keys) {
    const std::vector<int32_t> taken = std::move(keys);
    keys.clear();
    for (int32_t key : taken) {
        if (key == kVkEscape) return true;
    }
    return false;
}

}  // namespace velmora
