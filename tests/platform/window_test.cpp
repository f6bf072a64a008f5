// Window set-up checks that need no display: refusing to play to nobody, and
// reading the driver's version string.
#include "platform/window.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace velmora {
namespace {

// With neither variable set, create must fail and its error must name both kinds of display.
TEST(Window, RefusesToOpenWithoutAnX11OrWaylandDisplay) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    std::string error;
    EXPECT_EQ(Window::create(320, 240, false, &error), nullptr);
    EXPECT_NE(error.find("No X11 or Wayland display"), std::string::npos) << error;

    // An empty name is no display either.
    setenv("DISPLAY", "", 1);
    // Cleared so the search below can only match the second call's message, not the one left by
    // the first.
    error.clear();
    EXPECT_EQ(Window::create(320, 240, true, &error), nullptr);
    EXPECT_NE(error.find("No X11 or Wayland display"), std::string::npos) << error;
    // Left unset so no later test sees an empty DISPLAY.
    unsetenv("DISPLAY");
}

TEST(Window, RefusesSdlDriversThatShowNothing) {
    // A non-empty DISPLAY gets past the display check, so this test expects the refusal to quote
    // the driver name from SDL_VIDEODRIVER.
    setenv("DISPLAY", ":59999", 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    EXPECT_EQ(Window::create(320, 240, false, &error), nullptr);
    EXPECT_NE(error.find("\"offscreen\""), std::string::npos) << error;
    // Both variables are removed again so the other tests run without them.
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("DISPLAY");
}

// Only the leading "major.minor" counts: "4.4.0" gives {4, 4}, "10.2" gives {10, 2}, and text that
// does not start with a digit, or is empty, gives {0, 0}.
TEST(Window, ReadsTheGlVersionFromTheStartOfTheString) {
    const std::pair<const char*, std::pair<int, int>> cases[] = {
        {"4.5 (Core Profile) Mesa 22.3.6", {4, 5}},
        {"4.4.0 NVIDIA 535.54", {4, 4}},
        {"3.3 (Compatibility Profile) Mesa 22.3.6", {3, 3}},
        {"10.2", {10, 2}},
        {"", {0, 0}},
        {"OpenGL ES 3.2", {0, 0}},
    };
    for (const auto& [text, version] : cases) {
        EXPECT_EQ(parseGlVersion(text), version) << text;
    }
}

}  // namespace
}  // namespace velmora
