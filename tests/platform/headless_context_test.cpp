/*
 * Creates an offscreen GL context of 32 by 16 pixels, checks that it is a core profile of at least
 * version 4.4, loads every entry point through the default lookups and expects none missing. It
 * then clears to opaque green and reads the framebuffer back as 4 bytes per pixel. A zero width
 * must give a null context and a non-empty error message.
 */
#include "platform/headless_context.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/gl_loader.h"

namespace velmora {
namespace {

TEST(HeadlessContext, ComesUpAsGl44CoreAndReadsBackAClearedFramebuffer) {
    std::string error;
    auto context = HeadlessContext::create(32, 16, &error);
    ASSERT_NE(context, nullptr) << error;

    int major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    // Folds the version into one number, so 4.6 gives 46 and 4.3 gives 43; this holds while the
    // minor version stays below 10.
    EXPECT_GE(major * 10 + minor, 44);
    int profile = 0;
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    EXPECT_TRUE(profile & GL_CONTEXT_CORE_PROFILE_BIT);

    GlLoader::load();
    EXPECT_TRUE(GlLoader::missingCalledEntryPoints().empty());

    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Only red, green and blue are checked below, so the alpha byte of each pixel may hold any
    // value.
    const auto pixels = context->readPixels();
    ASSERT_EQ(pixels.size(), 32u * 16u * 4u);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        ASSERT_EQ(pixels[i + 0], 0);
        ASSERT_EQ(pixels[i + 1], 255);
        ASSERT_EQ(pixels[i + 2], 0);
    }
    // Printed so the test log shows which GL implementation the test actually ran on.
    std::printf("GL_VERSION %s | GL_RENDERER %s\n",
                reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}

TEST(HeadlessContext, RefusesAnEmptySize) {
    std::string error;
    EXPECT_EQ(HeadlessContext::create(0, 10, &error), nullptr);
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace velmora
