// The authoring mode's keys: what each press does to the transport.
#pragma once

#include "app/dev/transport.h"
#include "platform/key_queue.h"

namespace velmora {

// Space pauses and resumes; Left/Right move 1 s (10 s with Shift); Page Up and
// Page Down go to the previous and next scene start; Home to the start; L sets
// or clears the loop. Held seek keys repeat; the others act once per press.
// Other keys do nothing (Escape ends the show through the release queue).
void applyTransportKey(Transport& transport, const KeyPress& press);

}  // namespace velmora
