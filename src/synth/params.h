// The per-block parameter passes: a patch's bytes plus its modulation routes become
// the float parameters (0..128) a voice or a channel strip is set up from.
//
// Modulation sources: 0 velocity, 1..7 the channel's controllers 1..7, 8 amplitude
// envelope output, 9 modulation envelope output, 10 LFO 1, 11 LFO 2, 12 and above
// key tracking (note - 48) * 2. A route adds source * (amount - 64) / 64 to its
// destination, which is clamped to 0..128 after every route. Envelope and LFO
// outputs are those of the voice's previous tick.
#pragma once

#include <cstdint>

#include "synth/patch.h"
#include "synth/voice.h"

namespace velmora {

// Value of modulation source `source` for voice `voice`; controllers points at the
// channel's controllers 1..7 (7 bytes).
float modulationSource(uint8_t source, const Voice& voice, const uint8_t* controllers);

// Voice parameters 0..58 into out[0..58]; routes to bytes 59 and above are skipped.
void voiceParameterPass(const Patch& patch, const Voice& voice, const uint8_t* controllers,
                        float* out);

// Channel parameters (bytes 59..87) into out[0..28]; routes below 59 or to 88 and
// above are skipped. sourceVoice is the channel's last allocated voice.
void channelParameterPass(const Patch& patch, const Voice& sourceVoice, const uint8_t* controllers,
                          float* out);

}  // namespace velmora
