// Error box and stderr text for start-up failures.
#include "platform/startup_error.h"

#include <SDL2/SDL.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace velmora {

namespace {

// A box nobody answers closes itself after this long and the program ends.
constexpr unsigned kBoxSeconds = 60;

// The box, shown by a child process of its own: its wait is bounded by an
// alarm, it dies with us, and whatever it starts (SDL may fork the box off
// once more) goes with its process group.
void showBoundedBox(const std::string& text) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) return;
    if (child == 0) {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::signal(SIGALRM, SIG_DFL);
        ::alarm(kBoxSeconds);
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", text.c_str(), nullptr);
        ::_exit(0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ::kill(-child, SIGKILL);
}

}  // namespace

bool displayNamed() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && value[0] != '\0') return true;
    }
    return false;
}

bool errorBoxWanted() {
    // Without a display SDL would pick a driver that shows nothing. From a
    // terminal the text below is already in front of the person.
    if (!displayNamed() || ::isatty(STDERR_FILENO) == 1) return false;
    const char* refused = std::getenv("VELMORA_NO_ERROR_BOX");
    return refused == nullptr || refused[0] == '\0';
}

void reportStartupError(const std::string& text) {
    std::fprintf(stderr, "Error: %s\n", text.c_str());
    std::fflush(stderr);
    if (errorBoxWanted()) showBoundedBox(text);
}

}  // namespace velmora
