// Start-up failures in the browser: the text on stderr (the page's console) and
// in the page itself, where the show would have been.
#include "platform/startup_error.h"

#include <emscripten.h>

#include <cstdio>

namespace velmora {
namespace {

EM_JS(void, pageShowError, (const char* text), {
    const page = Module["velmoraPage"];
    if (page) page.showError(UTF8ToString(text));
});

}  // namespace

void reportStartupError(const std::string& text) {
    std::fprintf(stderr, "velmora: %s\n", text.c_str());
    if (errorBoxWanted()) pageShowError(text.c_str());
}

// The page always has a place for the message: a viewer sees no console.
bool errorBoxWanted() {
    return true;
}

// The page is the display.
bool displayNamed() {
    return true;
}

}  // namespace velmora
