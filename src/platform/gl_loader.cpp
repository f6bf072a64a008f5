// Resolves the GL entry-point table: driver lookup first, the system GL library
// for names the driver does not know or answers with a placeholder value.
#include "platform/gl_loader.h"

#include <cstdint>
#include <utility>

namespace velmora {

namespace {
GlLoader::Lookup gDriverLookup;

// Some drivers answer 1, 2, 3 or -1 instead of null for names they do not serve.
bool isPlaceholder(void* address) {
    const auto value = reinterpret_cast<std::uintptr_t>(address);
    return value == 0 || value == 1 || value == 2 || value == 3 ||
           value == static_cast<std::uintptr_t>(-1);
}

void* resolve(const char* name, const GlLoader::Lookup& driver, const GlLoader::Lookup& fallback) {
    void* address = driver ? driver(name) : nullptr;
    if (isPlaceholder(address)) address = fallback ? fallback(name) : nullptr;
    return address;
}
}  // namespace

const std::array<const char*, GlLoader::kEntryCount> GlLoader::kNames = {
#define VELMORA_GL_NAME(name, type) "gl" #name,
    VELMORA_GL_ENTRY_POINTS(VELMORA_GL_NAME)
#undef VELMORA_GL_NAME
};

std::array<void*, GlLoader::kEntryCount> GlLoader::entryPoints{};

void GlLoader::setDriverLookup(Lookup lookup) {
    gDriverLookup = std::move(lookup);
}

void GlLoader::load() {
    load(gDriverLookup, systemLibraryLookup);
}

void GlLoader::load(const Lookup& driver, const Lookup& fallback) {
    for (int slot = 0; slot < kEntryCount; ++slot) {
        entryPoints[slot] = resolve(kNames[slot], driver, fallback);
    }
}

std::vector<std::string> GlLoader::missingCalledEntryPoints() {
    std::vector<std::string> missing;
    for (int slot = 0; slot < kEntryCount; ++slot) {
        if (entryPoints[slot] == nullptr) missing.emplace_back(kNames[slot]);
    }
    return missing;
}

}  // namespace velmora
