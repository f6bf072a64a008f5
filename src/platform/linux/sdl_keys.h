// SDL key and window events translated into the show's key queue.
#pragma once

#include <SDL2/SDL_events.h>

#include <cstdint>
#include <vector>

#include "platform/key_queue.h"

namespace velmora {

// The Windows virtual-key code of an SDL key, or 0 when the show has none for it.
// Letters and digits are their upper-case ASCII codes.
int32_t virtualKeyCode(SDL_Keycode key);

// Appends to `keys` what one event means: a key release appends its code (a press
// appends nothing); a close request from the window manager, or SDL_QUIT (which is
// also how SIGINT and SIGTERM arrive), appends kVkEscape so the show ends the way
// Escape ends it.
void queueKeyEvent(const SDL_Event& event, std::vector<int32_t>& keys);

// Appends the press a key-down event means (nothing for other events or keys
// the show has no code for).
void queueKeyPress(const SDL_Event& event, std::vector<KeyPress>& presses);

// Drains SDL's event queue into `keys`, and key presses into `presses` when given.
// pictureChanged, when given, is set when the window was exposed, resized or shown
// again (its picture must be drawn anew).
void pumpKeyEvents(std::vector<int32_t>& keys, std::vector<KeyPress>* presses = nullptr,
                   bool* pictureChanged = nullptr);

}  // namespace velmora
