// The system GL library on Linux: libOpenGL (GLVND) or, without it, libGL.
#include <dlfcn.h>

#include "platform/gl_loader.h"

namespace velmora {

void* GlLoader::systemLibraryLookup(const char* name) {
    // Opened again for every name and never closed: the library stays mapped for
    // the life of the process anyway, and dlopen only counts references.
    void* library = dlopen("libOpenGL.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) library = dlopen("libGL.so.1", RTLD_NOW | RTLD_LOCAL);
    return library != nullptr ? dlsym(library, name) : nullptr;
}

}  // namespace velmora
