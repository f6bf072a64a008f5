// Where a picture goes on a screen of another size: as large as fits with its
// aspect ratio kept, centred, the rest left black.
#pragma once

#include <cstdint>

namespace dudarud {

// A rectangle of the window in pixels, x and y from the lower left corner as GL
// counts them.
struct Viewport {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const Viewport&) const = default;
};

// The largest rectangle with the picture's aspect ratio inside the screen,
// centred; it fills the screen in one direction (both when the ratios agree).
Viewport fitPicture(int32_t pictureWidth, int32_t pictureHeight, int32_t screenWidth,
                    int32_t screenHeight);

}  // namespace dudarud
