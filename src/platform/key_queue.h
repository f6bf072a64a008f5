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

// Drains SDL's event queue into `keys`.
void pumpKeyEvents(std::vector<int32_t>& keys);

// The frame loop's key check: takes every queued key, leaving the queue empty,
// and answers whether an Escape release was among them. The others are discarded.
bool takeKeysForEscape(std::vector<int32_t>& keys);

}  // namespace velmora
