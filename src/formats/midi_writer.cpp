// The MIDI file writer: big-endian chunks, variable-length delta times, running
// status for channel messages (renewed after every meta or SysEx event, which
// some readers take as cancelling it).
#include <algorithm>

#include "formats/midi_file.h"

namespace velmora {
namespace {

void putBigEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void putQuantity(std::vector<uint8_t>& out, uint32_t value) {
    uint8_t groups[5];
    int n = 0;
    do {
        groups[n++] = value & 0x7F;
        value >>= 7;
    } while (value != 0);
    while (n > 1) out.push_back(groups[--n] | 0x80);
    out.push_back(groups[0]);
}

// Delta times longer than a quantity can hold are split by empty text events
// (the reader keeps them; a sequencer shows nothing).
uint32_t putDelta(std::vector<uint8_t>& out, uint32_t from, uint32_t to) {
    while (to - from > kMaxMidiDelta) {
        putQuantity(out, kMaxMidiDelta);
        out.insert(out.end(), {kMidiMeta, 0x01, 0x00});
        from += kMaxMidiDelta;
    }
    putQuantity(out, to - from);
    return to;
}

std::vector<uint8_t> trackBytes(const MidiTrack& track) {
    std::vector<uint8_t> out;
    uint32_t tick = 0;
    uint8_t running = 0;
    for (const MidiEvent& e : track.events) {
        tick = putDelta(out, tick, e.tick);
        if (e.status < 0xF0) {
            if (e.status != running) out.push_back(e.status);
            running = e.status;
            out.push_back(e.data1);
            const uint8_t kind = e.status & 0xF0;
            if (kind != kMidiProgram && kind != kMidiChannelPressure) out.push_back(e.data2);
            continue;
        }
        running = 0;
        out.push_back(e.status);
        if (e.status == kMidiMeta) out.push_back(e.type);
        putQuantity(out, static_cast<uint32_t>(e.bytes.size()));
        out.insert(out.end(), e.bytes.begin(), e.bytes.end());
    }
    putDelta(out, tick, std::max(tick, track.endTick));
    out.insert(out.end(), {kMidiMeta, kMetaEndOfTrack, 0x00});
    return out;
}

}  // namespace

std::vector<uint8_t> writeMidiFile(const MidiFile& file) {
    std::vector<uint8_t> out = {'M', 'T', 'h', 'd'};
    putBigEndian(out, 6, 4);
    putBigEndian(out, file.format, 2);
    putBigEndian(out, static_cast<uint32_t>(file.tracks.size()), 2);
    putBigEndian(out, file.ticksPerQuarter, 2);
    for (const MidiTrack& track : file.tracks) {
        const std::vector<uint8_t> bytes = trackBytes(track);
        out.insert(out.end(), {'M', 'T', 'r', 'k'});
        putBigEndian(out, static_cast<uint32_t>(bytes.size()), 4);
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

}  // namespace velmora
