// The page's canvas as a WebGL2 context: the one drawing surface of the browser
// platform, shared by the live show's window and the offline stills.
#pragma once

#include <cstdint>
#include <string>

namespace velmora {

// Sizes the canvas to width x height pixels, makes a WebGL2 context on it
// current and points the GL loader at the browser's lookup. 0 on failure, with
// the reason in *error.
intptr_t openWebGlCanvas(int32_t width, int32_t height, std::string* error);
void closeWebGlCanvas(intptr_t context);

}  // namespace velmora
