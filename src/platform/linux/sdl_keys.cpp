// SDL key and window events translated into the show's key queue.
#include "platform/linux/sdl_keys.h"

namespace velmora {

// Values of 0 mean the key is dropped by both queueing functions below.
int32_t virtualKeyCode(SDL_Keycode key) {
    // SDL's letter codes are lower-case, so they are shifted to upper case: SDLK_c gives 'A' + 2 =
    // 'C'.
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
    // Function keys run from 0x70 on: F5 gives 0x70 + 4 = 0x74.
    if (key >= SDLK_F1 && key <= SDLK_F12) return 0x70 + (key - SDLK_F1);
    switch (key) {
        case SDLK_ESCAPE:
            return kVkEscape;
        case SDLK_BACKSPACE:
            return 0x08;
        case SDLK_TAB:
            return 0x09;
        // Left and right modifiers, and keypad Enter with Return, share one code, so callers
        // cannot tell them apart.
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return 0x0D;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return 0x10;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return 0x11;
        case SDLK_LALT:
        case SDLK_RALT:
            return 0x12;
        case SDLK_PAUSE:
            return 0x13;
        case SDLK_SPACE:
            return 0x20;
        case SDLK_PAGEUP:
            return 0x21;
        case SDLK_PAGEDOWN:
            return 0x22;
        case SDLK_END:
            return 0x23;
        case SDLK_HOME:
            return 0x24;
        case SDLK_LEFT:
            return 0x25;
        case SDLK_UP:
            return 0x26;
        case SDLK_RIGHT:
            return 0x27;
        case SDLK_DOWN:
            return 0x28;
        case SDLK_INSERT:
            return 0x2D;
        case SDLK_DELETE:
            return 0x2E;
        default:
            return 0;
    }
}

void queueKeyEvent(const SDL_Event& event, std::vector<int32_t>& keys) {
    switch (event.type) {
        // Only releases go into keys, so a held key that repeats still appends once.
        case SDL_KEYUP: {
            const int32_t code = virtualKeyCode(event.key.keysym.sym);
            if (code != 0) keys.push_back(code);
            break;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) keys.push_back(kVkEscape);
            break;
        case SDL_QUIT:
            keys.push_back(kVkEscape);
            break;
        default:
            break;
    }
}

void queueKeyPress(const SDL_Event& event, std::vector<KeyPress>& presses) {
    // Key-down events, repeats included, feed presses; the repeat flag lets callers skip held
    // keys.
    if (event.type != SDL_KEYDOWN) return;
    const int32_t code = virtualKeyCode(event.key.keysym.sym);
    if (code == 0) return;
    // KMOD_SHIFT covers either Shift key.
    presses.push_back(
        KeyPress{code, (event.key.keysym.mod & KMOD_SHIFT) != 0, event.key.repeat != 0});
}

void pumpKeyEvents(std::vector<int32_t>& keys, std::vector<KeyPress>* presses,
                   bool* pictureChanged) {
    SDL_Event event;
    // Empties the whole queue on each call; each event is offered to both queues, so a tap gives a
    // press and then a released code.
    while (SDL_PollEvent(&event)) {
        queueKeyEvent(event, keys);
        if (presses != nullptr) queueKeyPress(event, *presses);
        // The flag is only ever set here, never cleared, so the caller resets it after redrawing.
        if (pictureChanged != nullptr && event.type == SDL_WINDOWEVENT) {
            switch (event.window.event) {
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                    *pictureChanged = true;
                    break;
                default:
                    break;
            }
        }
    }
}

}  // namespace velmora
