// The WebGL2 context on the page's canvas (#velmora-canvas).
#include "platform/web/webgl_canvas.h"

#include <emscripten/html5.h>

#include "platform/gl_loader.h"

namespace velmora {

namespace {

constexpr char kCanvas[] = "#velmora-canvas";

}  // namespace

intptr_t openWebGlCanvas(int32_t width, int32_t height, std::string* error) {
    emscripten_set_canvas_element_size(kCanvas, width, height);
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // The show draws every pixel of every frame itself, into its own buffers.
    attributes.alpha = false;
    attributes.depth = false;
    attributes.stencil = false;
    attributes.antialias = false;
    // A still is read back after the frame that drew it.
    attributes.preserveDrawingBuffer = true;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(kCanvas, &attributes);
    if (context <= 0) {
        if (error) *error = "This browser gives no WebGL 2 context; the show needs WebGL 2.";
        return 0;
    }
    emscripten_webgl_make_context_current(context);
    // Extensions the passes need: float colour buffers to render into.
    emscripten_webgl_enable_extension(context, "EXT_color_buffer_float");
    emscripten_webgl_enable_extension(context, "EXT_color_buffer_half_float");
    emscripten_webgl_enable_extension(context, "OES_texture_float_linear");
    GlLoader::setDriverLookup(
        [](const char* name) { return emscripten_webgl_get_proc_address(name); });
    return context;
}

void closeWebGlCanvas(intptr_t context) {
    if (context > 0) emscripten_webgl_destroy_context(context);
}

}  // namespace velmora
