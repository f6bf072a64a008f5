// The show's frame loop, apart from what each frame draws, so that its exits can
// be checked without a window.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace velmora {

struct FrameSteps {
    // Drains the window's messages; released keys land in the key queue.
    std::function<void()> pump;
    // Scene time, uniform feed and render; false once the show is over.
    std::function<bool()> draw;
    // Runs after every drawn frame (the music's note-time tables advance here).
    std::function<void()> afterDraw;
};

// How the loop ended.
enum class LoopExit { Escape, ShowOver };

// Runs frames until an Escape release is seen in `keys` (that frame is not drawn)
// or `draw` reports the show over (no afterDraw for that frame).
LoopExit runFrameLoop(std::vector<int32_t>& keys, const FrameSteps& steps);

}  // namespace velmora
