// Where voice resets take the LFOs' random-step seeds from.
//
// By default every draw is unpredictable (the steady clock mixed with a draw
// counter), so each live run sounds a little different. setLfoSeed(n) makes every
// later draw come from a fixed sequence that starts at n: call it before
// Synth::init (which resets all 64 voices) to reproduce a render bit for bit, as
// the tests and the offline modes do. The sequence is process-wide and safe to
// draw from any thread; nothing here allocates, blocks or touches the system
// beyond reading the clock.
#pragma once

#include <cstdint>

namespace velmora {

// Every later draw follows the deterministic sequence that starts at seed.
void setLfoSeed(uint32_t seed);
// Back to unpredictable draws (the default).
void setLfoSeedUnpredictable();
// The next seed: called by voice reset, once per LFO.
uint32_t drawLfoSeed();

}  // namespace velmora
