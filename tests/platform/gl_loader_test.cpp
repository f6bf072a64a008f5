/*
 * Tests GlLoader::load, which fills the entryPoints table slot by slot from two lookup functions:
 * the first, acting as the driver, is asked first, and the second, acting as the system library,
 * is asked only when the driver's answer is one the tests treat as a placeholder (here null, 1, 2,
 * 3 and all ones). kNames gives each slot's name, and missingCalledEntryPoints reports the names
 * whose slots ended up null. Each load replaces the whole table, so the tests can reload with
 * different lookups in turn.
 */
#include "platform/gl_loader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

namespace velmora {
namespace {

// Turns an integer into a pointer only so slots can be compared against known values; none of
// these is ever called.
void* address(std::uintptr_t value) {
    return reinterpret_cast<void*>(value);
}

TEST(GlLoader, EachSlotHoldsTheEntryPointOfItsName) {
    // The driver lookup returns the name string itself, so each slot ends up pointing at its own
    // name and a slot-to-name mix-up would show as a wrong string.
    GlLoader::load([](const char* name) -> void* { return const_cast<char*>(name); },
                   [](const char*) -> void* { return nullptr; });
    EXPECT_STREQ(GlLoader::kNames[gl_slot::CreateProgram], "glCreateProgram");
    EXPECT_STREQ(static_cast<const char*>(GlLoader::entryPoints[gl_slot::BlitFramebuffer]),
                 "glBlitFramebuffer");
    EXPECT_STREQ(static_cast<const char*>(GlLoader::entryPoints[gl_slot::Uniform1fv]),
                 "glUniform1fv");
}

TEST(GlLoader, PlaceholderAnswersConsultTheSystemLibrary) {
    // 1, 2, 3 and all ones are the placeholder answers that must be sent on to the library; 0x1000
    // is a real-looking answer that must be kept.
    const std::map<std::string, std::uintptr_t> driver = {
        {"glCreateProgram", 1},
        {"glCreateShader", 2},
        {"glShaderSource", 3},
        {"glCompileShader", static_cast<std::uintptr_t>(-1)},
        {"glUseProgram", 0x1000}};
    std::map<std::string, int> fallbackCalls;
    GlLoader::load(
        [&](const char* name) -> void* {
            auto it = driver.find(name);
            return it == driver.end() ? nullptr : address(it->second);
        },
        [&](const char* name) -> void* {
            ++fallbackCalls[name];
            // Null for glCreateShader and 0x2000 for every other name, so the stored value shows
            // which source it came from.
            return std::string(name) == "glCreateShader" ? nullptr : address(0x2000);
        });

    EXPECT_EQ(GlLoader::entryPoints[gl_slot::CreateProgram], address(0x2000));
    EXPECT_EQ(GlLoader::entryPoints[gl_slot::ShaderSource], address(0x2000));
    EXPECT_EQ(GlLoader::entryPoints[gl_slot::CompileShader], address(0x2000));
    // The library's answer is stored even when it is null.
    EXPECT_EQ(GlLoader::entryPoints[gl_slot::CreateShader], nullptr);
    // A name the driver knows never reaches the library.
    EXPECT_EQ(GlLoader::entryPoints[gl_slot::UseProgram], address(0x1000));
    EXPECT_EQ(fallbackCalls.count("glUseProgram"), 0u);
    // glCreateProgram is asked of the library once, so a placeholder causes exactly one fallback
    // lookup per name.
    EXPECT_EQ(fallbackCalls["glCreateProgram"], 1);
}

TEST(GlLoader, ReportsMissingCalledEntryPointsByName) {
    GlLoader::load(
        [](const char* name) -> void* {
            return std::string(name) == "glLinkProgram" ? nullptr : address(0x1000);
        },
        [](const char*) -> void* { return nullptr; });
    // Only the driver is null for glLinkProgram, and the library gives null too, so that slot
    // stays null and is reported.
    EXPECT_THAT(GlLoader::missingCalledEntryPoints(), ::testing::ElementsAre("glLinkProgram"));
    // Every entry point of the table is one the show calls: any of them missing
    // is reported, each by its name.
    for (const std::string absent : {"glGetProgramInfoLog", "glBlitFramebuffer", "glUniform1i"}) {
        // Reloading with a different absent name must report only that name, so nothing from the
        // earlier load is left in the table.
        GlLoader::load(
            [&](const char* name) -> void* { return name == absent ? nullptr : address(0x1000); },
            [](const char*) -> void* { return nullptr; });
        EXPECT_THAT(GlLoader::missingCalledEntryPoints(), ::testing::ElementsAre(absent));
    }
}

}  // namespace
}  // namespace velmora
