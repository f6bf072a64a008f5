// Error box and stderr text for start-up failures.
#include "platform/startup_error.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>

namespace velmora {

bool displayNamed() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && value[0] != '\0') return true;
    }
    return false;
}

void reportStartupError(const std::string& text) {
    std::fprintf(stderr, "Error: %s\n", text.c_str());
    std::fflush(stderr);
    // Without a display SDL would pick a driver that shows nothing and the text on
    // stderr is all there is.
    if (displayNamed()) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", text.c_str(), nullptr);
    }
}

}  // namespace velmora
