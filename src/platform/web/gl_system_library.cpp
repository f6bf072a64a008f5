// WebGL2's functions come from the browser's GL layer, looked up by name.
#include <emscripten/html5.h>

#include "platform/gl_loader.h"

namespace velmora {

void* GlLoader::systemLibraryLookup(const char* name) {
    return emscripten_webgl_get_proc_address(name);
}

}  // namespace velmora
