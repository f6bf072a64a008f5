// Pump, key check, draw, after-draw: one frame, until Escape or the end of the show.
#include "app/live/frame_loop.h"

#include "platform/key_queue.h"

namespace velmora {

LoopExit runFrameLoop(std::vector<int32_t>& keys, const FrameSteps& steps) {
    for (;;) {
        steps.pump();
        if (takeKeysForEscape(keys)) return LoopExit::Escape;
        if (!steps.draw()) return LoopExit::ShowOver;
        steps.afterDraw();
    }
}

}  // namespace velmora
