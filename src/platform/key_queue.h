// What window events mean to the show's key queue: released keys as Windows
// virtual-key codes, and a close request taken as an Escape release.
#pragma once

#include <SDL2/SDL_events.h>

#include <cstdint>
#include <vector>

namespace velmora {

inline constexpr int32_t kVkEscape = 27;

// The Windows virtual-key code of an SDL key, or 0 when the show has none for it.
// Letters and digits are their upper-case ASCII codes.
int32_t virtualKeyCode(SDL_Keycode key);

// Appends to `keys` what one event means: a key release appends its code (a press
// appends nothing); a close request from the window manager, or SDL_QUIT (which is
// also how SIGINT and SIGTERM arrive), appends kVkEscape so the show ends the way
// Escape ends it.
void queueKeyEvent(const SDL_Event& event, std::vector<int32_t>& keys);

// A key going down, for the authoring mode's transport keys, which act when
// pressed (held arrows repeat) and need to know whether Shift was held.
struct KeyPress {
    int32_t code = 0;     // Windows virtual-key code
    bool shift = false;   // either Shift key held as it went down
    bool repeat = false;  // an auto-repeat of a held key
    bool operator==(const KeyPress&) const = default;
};

// Appends the press a key-down event means (nothing for other events or keys
// the show has no code for).
void queueKeyPress(const SDL_Event& event, std::vector<KeyPress>& presses);

// Drains SDL's event queue into `keys`, and key presses into `presses` when given.
// pictureChanged, when given, is set when the window was exposed, resized or shown
// again (its picture must be drawn anew).
void pumpKeyEvents(std::vector<int32_t>& keys, std::vector<KeyPress>* presses = nullptr,
                   bool* pictureChanged = nullptr);

// The frame loop's key check: takes every queued key, leaving the queue empty,
// and answers whether an Escape release was among them. The others are discarded.
bool takeKeysForEscape(std::vector<int32_t>& keys);

}  // namespace velmora
