// Fitting a picture into a screen, in integers so that equal ratios fill it exactly.
#include "render/picture_fit.h"

#include <algorithm>

namespace dudarud {

Viewport fitPicture(int32_t pictureWidth, int32_t pictureHeight, int32_t screenWidth,
                    int32_t screenHeight) {
    const int64_t pw = std::max<int32_t>(1, pictureWidth);
    const int64_t ph = std::max<int32_t>(1, pictureHeight);
    const int64_t sw = std::max<int32_t>(1, screenWidth);
    const int64_t sh = std::max<int32_t>(1, screenHeight);
    Viewport fit;
    if (pw * sh >= ph * sw) {
        // Wider than the screen (or as wide): full width, bars above and below.
        fit.width = static_cast<int32_t>(sw);
        fit.height = static_cast<int32_t>(std::clamp<int64_t>((ph * sw + pw / 2) / pw, 1, sh));
    } else {
        // Narrower: full height, bars left and right.
        fit.height = static_cast<int32_t>(sh);
        fit.width = static_cast<int32_t>(std::clamp<int64_t>((pw * sh + ph / 2) / ph, 1, sw));
    }
    fit.x = static_cast<int32_t>((sw - fit.width) / 2);
    fit.y = static_cast<int32_t>((sh - fit.height) / 2);
    return fit;
}

}  // namespace dudarud
