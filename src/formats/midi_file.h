// Standard MIDI Files (formats 0 and 1) as plain data: tracks of events at
// absolute ticks. The reader takes files from anywhere, so it checks every chunk
// length, delta time and running status against the bytes really present; the
// writer uses running status and ends every track with its End of Track.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velmora {

inline constexpr uint8_t kMidiNoteOff = 0x80;
inline constexpr uint8_t kMidiNoteOn = 0x90;
inline constexpr uint8_t kMidiPolyPressure = 0xA0;
inline constexpr uint8_t kMidiController = 0xB0;
inline constexpr uint8_t kMidiProgram = 0xC0;
inline constexpr uint8_t kMidiChannelPressure = 0xD0;
inline constexpr uint8_t kMidiPitchBend = 0xE0;
inline constexpr uint8_t kMidiSysEx = 0xF0;
inline constexpr uint8_t kMidiSysExContinued = 0xF7;
inline constexpr uint8_t kMidiMeta = 0xFF;

inline constexpr uint8_t kMetaTrackName = 0x03;
inline constexpr uint8_t kMetaEndOfTrack = 0x2F;
inline constexpr uint8_t kMetaTempo = 0x51;
inline constexpr uint8_t kMetaTimeSignature = 0x58;

inline constexpr uint32_t kMaxMidiTicksPerQuarter = 0x7FFF;  // bit 15 means SMPTE
inline constexpr uint32_t kMaxMidiDelta = 0x0FFFFFFF;        // four 7-bit groups
inline constexpr uint32_t kMaxMidiTick = 0xFFFFFFFE;         // the song's last tick

struct MidiEvent {
    uint32_t tick = 0;
    uint8_t status = 0;  // channel message 0x80..0xEF, SysEx 0xF0 / 0xF7, meta 0xFF
    uint8_t type = 0;    // meta event type
    uint8_t data1 = 0;   // channel message data bytes
    uint8_t data2 = 0;
    std::string bytes;  // meta or SysEx payload

    bool operator==(const MidiEvent&) const = default;
};

struct MidiTrack {
    std::vector<MidiEvent> events;  // ticks never decrease; no End of Track event
    uint32_t endTick = 0;           // the End of Track's tick
    uint32_t eventsAfterEnd = 0;    // events in the chunk after its End of Track (not played)

    bool operator==(const MidiTrack&) const = default;
};

struct MidiFile {
    uint16_t format = 1;
    uint16_t ticksPerQuarter = 96;
    std::vector<MidiTrack> tracks;

    bool operator==(const MidiFile&) const = default;
};

// Reads a format 0 or 1 file. On failure returns false and *error says
// "bad MIDI file at byte N: ..."; SMPTE time divisions are refused that way too.
// Chunks other than MThd and MTrk are skipped, and so is anything after the
// header's count of tracks. A track may end without its End of Track (it ends at
// its last event then); channel messages on the 16 channels, SysEx and meta
// events are kept as they are.
// A file of more than maxEvents events (all tracks together) is refused as soon
// as the reader gets there, so that a caller with a limit of its own never holds
// more than that many.
bool readMidiFile(const uint8_t* data, size_t size, MidiFile& file, std::string* error,
                  size_t maxEvents = SIZE_MAX);

// Reads the MIDI file at path; on failure *error names the file and says why.
// Only regular files up to kMaxMidiFileSize are read.
inline constexpr size_t kMaxMidiFileSize = size_t{64} << 20;
bool loadMidiFile(const std::string& path, MidiFile& file, std::string* error,
                  size_t maxEvents = SIZE_MAX);

// Writes the file; events of a track must be in tick order. Each track's End of
// Track lies at its endTick, or at its last event when that is later.
std::vector<uint8_t> writeMidiFile(const MidiFile& file);

// A channel message (status 0x80..0xEF with its channel in the low nibble).
MidiEvent midiMessage(uint32_t tick, uint8_t status, uint8_t data1, uint8_t data2 = 0);
MidiEvent midiMeta(uint32_t tick, uint8_t type, std::string bytes);

}  // namespace velmora
