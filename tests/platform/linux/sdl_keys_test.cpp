// Window events into the key queue, and the frame loop's check of that queue.
#include "platform/linux/sdl_keys.h"

#include <SDL2/SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Builds a synthetic key event with the pressed or released state matching its type, as a real
// event would carry, and all other fields zeroed.
SDL_Event keyEvent(Uint32 type, SDL_Keycode key) {
    SDL_Event event{};
    event.type = type;
    event.key.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    return event;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

// Letters map to uppercase ASCII and digits to ASCII digits; F1 to F12 run from 0x70 to 0x7B and
// the arrows from 0x25 to 0x28. Keys with no mapping, such as Caps Lock or keypad 5, give 0.
TEST(KeyQueue, KeysMapToWindowsVirtualKeyCodes) {
    const std::pair<SDL_Keycode, int32_t> cases[] = {
        {SDLK_ESCAPE, 27},  {SDLK_a, 'A'},    {SDLK_m, 'M'},      {SDLK_z, 'Z'},
        {SDLK_0, '0'},      {SDLK_9, '9'},    {SDLK_SPACE, 0x20}, {SDLK_RETURN, 0x0D},
        {SDLK_F1, 0x70},    {SDLK_F12, 0x7B}, {SDLK_LEFT, 0x25},  {SDLK_DOWN, 0x28},
        {SDLK_CAPSLOCK, 0}, {SDLK_KP_5, 0},
    };
    for (const auto& [key, code] : cases) {
        EXPECT_EQ(virtualKeyCode(key), code) << SDL_GetKeyName(key);
    }
}

// queueKeyEvent appends a code only on a key release with a non-zero code. Presses and window
// events other than close are ignored, and both a window close and SDL_QUIT append Escape.
TEST(KeyQueue, ReleasesAndCloseRequestsQueueButPressesDoNot) {
    std::vector<int32_t> keys;
    queueKeyEvent(keyEvent(SDL_KEYDOWN, SDLK_ESCAPE), keys);
    queueKeyEvent(keyEvent(SDL_KEYDOWN, SDLK_a), keys);
    EXPECT_THAT(keys, IsEmpty());

    queueKeyEvent(keyEvent(SDL_KEYUP, SDLK_a), keys);
    queueKeyEvent(keyEvent(SDL_KEYUP, SDLK_CAPSLOCK), keys);  // no code: not queued
    queueKeyEvent(windowEvent(SDL_WINDOWEVENT_RESIZED), keys);
    EXPECT_THAT(keys, ElementsAre('A'));

    // The window manager's close box ends the show as Escape does.
    queueKeyEvent(windowEvent(SDL_WINDOWEVENT_CLOSE), keys);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    queueKeyEvent(quit, keys);
    EXPECT_THAT(keys, ElementsAre('A', kVkEscape, kVkEscape));
}

// queueKeyPress records only key-down events with a code, flagging shift for either shift key and
// copying the repeat flag. Other modifier bits such as Num Lock leave the shift flag unchanged,
// and 0x27 is the right arrow's code.
TEST(KeyQueue, PressesCarryShiftAndRepeatAndReleasesAreNotPresses) {
    std::vector<KeyPress> presses;
    SDL_Event right = keyEvent(SDL_KEYDOWN, SDLK_RIGHT);
    queueKeyPress(right, presses);
    right.key.keysym.mod = KMOD_LSHIFT;
    queueKeyPress(right, presses);
    right.key.keysym.mod = KMOD_RSHIFT | KMOD_NUM;
    right.key.repeat = 1;
    queueKeyPress(right, presses);
    queueKeyPress(keyEvent(SDL_KEYUP, SDLK_LEFT), presses);
    queueKeyPress(keyEvent(SDL_KEYDOWN, SDLK_CAPSLOCK), presses);
    EXPECT_THAT(presses, ElementsAre(KeyPress{0x27, false, false}, KeyPress{0x27, true, false},
                                     KeyPress{0x27, true, true}));
}

// Only the event subsystem is started, so the events are pushed and drained without a window.
TEST(KeyQueue, PumpDrainsSdlsQueueInOrder) {
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_Event events[] = {keyEvent(SDL_KEYDOWN, SDLK_ESCAPE), keyEvent(SDL_KEYUP, SDLK_q),
                          keyEvent(SDL_KEYUP, SDLK_ESCAPE), keyEvent(SDL_KEYDOWN, SDLK_w)};
    for (auto& event : events) ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();

    std::vector<int32_t> keys;
    std::vector<KeyPress> presses;
    // One pump routes releases to keys and presses to presses, each in the order the events were
    // pushed.
    pumpKeyEvents(keys, &presses);
    EXPECT_THAT(keys, ElementsAre('Q', kVkEscape));
    EXPECT_THAT(presses, ElementsAre(KeyPress{kVkEscape}, KeyPress{'W'}));
    SDL_Event left;
    // Nothing is left in SDL's queue after the pump, so events are not handed out twice.
    EXPECT_EQ(SDL_PollEvent(&left), 0);
    SDL_Quit();
}

// takeKeysForEscape reports whether Escape is anywhere in the queue, whatever its position, and
// empties the queue in every case, including an empty one.
TEST(KeyQueue, TakingKeysEmptiesTheQueueAndFindsEscape) {
    const std::pair<std::vector<int32_t>, bool> cases[] = {
        {{}, false},
        {{'A', 'B', 0x20}, false},
        {{kVkEscape}, true},
        {{'A', kVkEscape, 'B'}, true},
        {{'A', 'B', kVkEscape}, true},
    };
    for (const auto& [queued, escape] : cases) {
        std::vector<int32_t> keys = queued;
        EXPECT_EQ(takeKeysForEscape(keys), escape) << ::testing::PrintToString(queued);
        EXPECT_THAT(keys, IsEmpty());
    }
}

}  // namespace
}  // namespace velmora
