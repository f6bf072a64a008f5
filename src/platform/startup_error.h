// Start-up failures of the live show: always the text on stderr, and a message box
// captioned "Error" for a person at a desktop who cannot see stderr (the show
// started from a launcher or a file manager). The rule for the box:
//   - a display is named (DISPLAY or WAYLAND_DISPLAY), and
//   - standard error is not a terminal (from a terminal the text is already there), and
//   - VELMORA_NO_ERROR_BOX is unset or empty (scripts and tests may refuse it);
// and the box never waits for ever: unanswered, it closes itself after a minute,
// and it goes when the program is killed.
#pragma once

#include <string>

namespace velmora {

// Reports a start-up failure; the caller then ends the program with status 1.
void reportStartupError(const std::string& text);

// Whether the rule above shows the box for this run.
bool errorBoxWanted();

// True when an X11 or Wayland display is named in the environment.
bool displayNamed();

}  // namespace velmora
