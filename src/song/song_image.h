// The song image: the binary block that holds a whole song (tempo map, the event
// streams of 16 channels, synth globals, patch bank, speech texts), and the reader
// that checks it and records where each section lies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace velmora {

inline constexpr int kChannelCount = 16;
inline constexpr int kControllerCount = 7;  // controllers 1..7
inline constexpr int kTextSlots = 256;
inline constexpr uint32_t kMaxGlobalsSize = 16384;
inline constexpr uint32_t kMaxBankSize = 1048576;
inline constexpr uint32_t kMinGlobalsSize = 22;   // the synthesizer reads this many
inline constexpr uint32_t kMaxSpeechSize = 8191;  // larger (or 0) means default texts
inline constexpr uint32_t kPatchHeaderSize = 90;  // parameters, polyphony, route count
// A larger 32nd-note grid would only come from a corrupt length: songs are held
// to this length in 32nd notes (the player once kept such a grid in memory; the
// bound stays so that every song accepted before is accepted alike, and no other).
inline constexpr uint32_t kMaxGridPoints = 1u << 20;
inline constexpr uint32_t kNoTick = 0xFFFFFFFFu;

// One byte-plane stream: count records of k bytes stored plane by plane.
struct StreamRef {
    uint32_t count = 0;
    const uint8_t* data = nullptr;

    // Time delta of record i: 24 bits in planes 0..2.
    uint32_t delta(uint32_t i) const {
        return data[i] + 256u * data[count + i] + 65536u * data[2 * count + i];
    }
    // Byte j (j >= 3) of record i.
    uint8_t byte(uint32_t j, uint32_t i) const { return data[j * count + i]; }
};

struct ChannelStreams {
    StreamRef notes;                          // 5 bytes: delta, note, velocity
    StreamRef program;                        // 4 bytes: delta, program
    StreamRef bend;                           // 5 bytes: delta, low, high
    StreamRef controllers[kControllerCount];  // 4 bytes: delta, value
};

// Where the sections of a parsed image lie; every pointer points into the image.
struct SongLayout {
    uint32_t ticksPerQuarter = 0;
    uint32_t lengthTicks = 0;
    uint32_t tickDivisor = 0;  // ticksPerQuarter * 10000, for the frame arithmetic
    StreamRef tempo;           // 10-byte records; tempo value block after plane 2
    ChannelStreams channels[kChannelCount];
    const uint8_t* globals = nullptr;
    uint32_t globalsSize = 0;
    const uint8_t* bank = nullptr;
    uint32_t bankSize = 0;
    const uint8_t* speechBase = nullptr;  // null when the speech block is not valid
    uint32_t speechSize = 0;
    const char* texts[kTextSlots] = {};
    size_t endOffset = 0;  // first byte after the last section

    // Tempo record i: microseconds per quarter (stored whole, not in planes).
    uint32_t tempoMicros(uint32_t i) const;
    uint8_t tempoNumerator(uint32_t i) const { return tempo.byte(7, i); }
    uint8_t tempoDenominator(uint32_t i) const { return tempo.byte(8, i); }
    uint8_t tempoSpare(uint32_t i) const { return tempo.byte(9, i); }
};

// Reads and checks an image of size bytes into layout. On failure returns false,
// leaves layout untouched and, if error is given, says what is wrong and at which
// byte. Every count, offset and size is checked against size, so nothing outside
// the image is ever read, by the reader or later by the player and synthesizer.
bool readSongImage(const uint8_t* image, size_t size, SongLayout& layout,
                   std::string* error = nullptr);

// The number of 32nd-note grid points of a parsed song (its length bound),
// in the player's 32-bit arithmetic, which the reader has checked does not wrap.
uint32_t gridPointCount(const SongLayout& layout);

// Little-endian u32 at p.
inline uint32_t readU32(const uint8_t* p) {
    return p[0] | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

}  // namespace velmora
