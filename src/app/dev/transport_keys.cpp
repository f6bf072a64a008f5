// Transport keys as Windows virtual-key codes.
#include "app/dev/transport_keys.h"

namespace velmora {

namespace {
// These are Windows virtual-key codes. Letter keys use their uppercase ASCII code, so 'L' is the L
// key.
constexpr int32_t kVkSpace = 0x20;
constexpr int32_t kVkPageUp = 0x21;
constexpr int32_t kVkPageDown = 0x22;
constexpr int32_t kVkHome = 0x24;
constexpr int32_t kVkLeft = 0x25;
constexpr int32_t kVkRight = 0x27;
constexpr int32_t kVkL = 'L';
}  // namespace

void applyTransportKey(Transport& transport, const KeyPress& press) {
    // Shift picks the 10 s step over the 1 s step.
    const int64_t seekMs = press.shift ? Transport::kLongSeekMs : Transport::kShortSeekMs;
    // Seek and scene keys run on repeats too, so holding an arrow keeps the show moving.
    switch (press.code) {
        case kVkLeft:
            transport.seekBy(-seekMs);
            return;
        case kVkRight:
            transport.seekBy(seekMs);
            return;
        case kVkPageUp:
            transport.previousScene();
            return;
        case kVkPageDown:
            transport.nextScene();
            return;
        default:
            break;
    }
    // A held toggle would flicker between its two states.
    if (press.repeat) return;
    // Only a first press reaches here, so pause, Home and loop each act once however long the key
    // is held.
    switch (press.code) {
        case kVkSpace:
            transport.togglePause();
            return;
        case kVkHome:
            transport.toStart();
            return;
        case kVkL:
            transport.toggleLoop();
            return;
        default:
            return;
    }
}

}  // namespace velmora
