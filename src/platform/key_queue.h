// The show's key queue: released keys as Windows virtual-key codes on every
// system, a close request taken as an Escape release, and the presses the
// authoring mode acts on.
#pragma once

#include <cstdint>
#include <vector>

namespace velmora {

inline constexpr int32_t kVkEscape = 27;

// A key going down, for the authoring mode's transport keys, which act when
// pressed (held arrows repeat) and need to know whether Shift was held.
struct KeyPress {
    int32_t code = 0;     // Windows virtual-key code
    bool shift = false;   // either Shift key held as it went down
    bool repeat = false;  // an auto-repeat of a held key
    bool operator==(const KeyPress&) const = default;
};

// The frame loop's key check: takes every queued key, leaving the queue empty,
// and answers whether an Escape release was among them. The others are discarded.
bool takeKeysForEscape(std::vector<int32_t>& keys);

}  // namespace velmora
