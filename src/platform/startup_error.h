// Start-up failures of the live show: a message box captioned "Error" when there is
// a display to show it on, and always the same text on stderr.
#pragma once

#include <string>

namespace velmora {

// Reports a start-up failure; the caller then ends the program with status 1.
void reportStartupError(const std::string& text);

// True when an X11 or Wayland display is named in the environment.
bool displayNamed();

}  // namespace velmora
