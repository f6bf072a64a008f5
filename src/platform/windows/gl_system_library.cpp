// The system GL library on Windows: opengl32.dll, whose exports are the 1.1 functions.
#include <windows.h>

#include "platform/gl_loader.h"

namespace velmora {

void* GlLoader::systemLibraryLookup(const char* name) {
    // Loaded again for every name and never released: it stays mapped for the
    // life of the process anyway, and the loader only counts references.
    HMODULE library = LoadLibraryW(L"opengl32.dll");
    return library != nullptr ? reinterpret_cast<void*>(GetProcAddress(library, name)) : nullptr;
}

}  // namespace velmora
