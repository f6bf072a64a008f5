// A song as plain data, between the image and its text source: absolute ticks and
// values per stream, the raw globals, bank and speech bytes. The image encoder and
// decoder work on it, and so do the source compiler and decompiler.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "song/song_image.h"

namespace velmora {

struct TempoChange {
    uint32_t tick = 0;
    uint32_t microsPerQuarter = 500000;
    uint8_t numerator = 4;
    uint8_t denominator = 4;
    uint8_t spare = 0;  // the record's unused byte; MIDI files carry it as the
                        // time signature's 32nd notes per quarter
    // What a source's tempo line without the byte stores: the 8 32nd notes of a
    // quarter a MIDI time signature needs.
    static constexpr uint8_t kDefaultSpare = 8;

    bool operator==(const TempoChange&) const = default;
};

// One record of a channel stream: its tick and its value bytes (note and
// velocity; program; bend low and high; controller value).
struct SongEvent {
    uint32_t tick = 0;
    uint8_t a = 0;
    uint8_t b = 0;

    bool operator==(const SongEvent&) const = default;
};

struct ChannelData {
    std::vector<SongEvent> notes;
    std::vector<SongEvent> programs;
    std::vector<SongEvent> bends;
    std::vector<SongEvent> controllers[kControllerCount];

    bool empty() const;
    bool operator==(const ChannelData&) const = default;
};

struct SongData {
    uint32_t ticksPerQuarter = 128;
    uint32_t lengthTicks = 0;
    std::vector<TempoChange> tempos;
    ChannelData channels[kChannelCount];
    std::vector<uint8_t> globals;
    std::vector<uint8_t> bank;
    // The speech block as stored; speechSize overrides its size field when the
    // block is not a valid one (0 or 8192 and more: default texts, no block read).
    std::vector<uint8_t> speech;
    std::optional<uint32_t> speechSize;
    std::vector<uint8_t> tail;  // bytes after the last section

    bool operator==(const SongData&) const = default;
};

// Builds the image. Streams must be in tick order; fails (with a message) when a
// gap between two records of a stream does not fit the 24-bit delta, or a channel
// without notes carries other events.
bool encodeSong(const SongData& song, std::vector<uint8_t>& image, std::string* error);

// Reads a valid image back into data (the image is checked first).
bool decodeSong(const uint8_t* image, size_t size, SongData& song, std::string* error);

// A bank laid out from patches in program order: offset table, then each patch.
std::vector<uint8_t> layOutBank(const std::vector<std::vector<uint8_t>>& patches);
// The patches of a bank when it is laid out that way (patch p ends where p + 1
// begins and has exactly 90 + 3 routes bytes); nothing otherwise.
std::optional<std::vector<std::vector<uint8_t>>> splitBank(const std::vector<uint8_t>& bank);

// A speech block from texts: count, offsets, then each text with its NUL.
std::vector<uint8_t> layOutSpeech(const std::vector<std::string>& texts);
std::optional<std::vector<std::string>> splitSpeech(const std::vector<uint8_t>& speech);

}  // namespace velmora
