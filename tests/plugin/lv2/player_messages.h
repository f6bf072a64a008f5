// The messages the song player sends its synthesizer, one MIDI message each at
// its output frame, and the player's own 16-bit render of the same frames: what
// a host would feed the instrument and what it must give back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmora::test {

// One MIDI message at a frame counted from the instance's activation.
struct TimedMessage {
    uint64_t frame;
    std::vector<uint8_t> bytes;
};

struct PlayerRender {
    std::vector<TimedMessage> messages;
    std::vector<int16_t> pcm;  // interleaved, as `velmora --wav` writes them
};

// Renders frames of the song as `velmora --song S --wav --seconds` does (LFO
// seed 1), recording every message buffer the player sends and splitting it
// into single messages with their status bytes.
PlayerRender renderWithPlayer(const uint8_t* image, size_t size, uint64_t frames);

// Interleaved float frames to 16-bit samples by the show's conversion.
std::vector<int16_t> toPcm16(const std::vector<float>& frames);

}  // namespace velmora::test
