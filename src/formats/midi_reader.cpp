// The MIDI file reader. Every length a file claims is compared with the bytes
// that follow before anything is read or allocated, so a hostile or cut-off
// file is refused with the byte where it goes wrong, never read past its end.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/input_file.h"
#include "formats/midi_file.h"

namespace velmora {
namespace {

std::string hexByte(uint8_t b) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", b);
    return text;
}

class MidiReader {
public:
    MidiReader(const uint8_t* data, size_t size, std::string* error, size_t maxEvents)
        : data_(data), size_(size), error_(error), maxEvents_(maxEvents) {}

    // Checks the header chunk, then walks the chunks until trackCount MTrk chunks have been read.
    // The output file is assigned only at the end, so a failure leaves the caller's file
    // unchanged.
    bool read(MidiFile& file) {
        if (size_ < 4 || std::memcmp(data_, "MThd", 4) != 0) {
            return fail(0, "not a MIDI file (it does not start with an MThd chunk)");
        }
        // u32(4) reads bytes 4 to 7, so the length field needs at least 8 bytes.
        if (size_ < 8) return fail(size_, "the file ends inside its header chunk");
        const uint32_t headerLength = u32(4);
        if (headerLength < 6) {
            return fail(4,
                        "header chunk of " + std::to_string(headerLength) + " bytes (6 expected)");
        }
        // Compared against size_ - 8 rather than as headerLength + 8 > size_, so a 32-bit length
        // near its maximum cannot wrap the sum. A header longer than 6 bytes is accepted, and its
        // extra bytes are skipped when pos is set below.
        if (headerLength > size_ - 8) {
            return fail(4, "header chunk claims " + std::to_string(headerLength) + " bytes, only " +
                               std::to_string(size_ - 8) + " follow");
        }
        // Offsets 8 to 13 exist here, because headerLength is at least 6 and fits in the bytes
        // that follow.
        const uint16_t format = u16(8);
        const uint16_t trackCount = u16(10);
        const uint16_t division = u16(12);
        if (format > 1) {
            return fail(8, "format " + std::to_string(format) +
                               " is not supported (only formats 0 and 1 are)");
        }
        if (trackCount == 0) return fail(10, "the header announces no tracks");
        if (format == 0 && trackCount != 1) {
            return fail(10, "a format 0 file holds one track, the header announces " +
                                std::to_string(trackCount));
        }
        // With the top bit set, the high byte is a negative frame rate in two's complement. For
        // example, division 0xE728 has high byte 0xE7 = 231, and 256 - 231 gives 25 frames per
        // second.
        if (division & 0x8000) {
            const int framesPerSecond = 256 - (division >> 8);
            return fail(12, "SMPTE time division (" + std::to_string(framesPerSecond) +
                                " frames per second) is not supported; save the file with "
                                "ticks per quarter note");
        }
        if (division == 0) return fail(12, "time division of 0 ticks per quarter note");

        MidiFile result;
        result.format = format;
        result.ticksPerQuarter = division;
        // The first byte after the header chunk, whatever its claimed length.
        size_t pos = 8 + size_t{headerLength};
        // Only MTrk chunks count toward trackCount. A chunk of any other type is skipped by its
        // length and does not end the loop.
        while (result.tracks.size() < trackCount) {
            // size_ - pos cannot underflow: pos only advances by 8 + length after that length has
            // been checked to fit in the file.
            if (size_ - pos < 8) {
                return fail(pos, "the file ends after " + std::to_string(result.tracks.size()) +
                                     " of " + std::to_string(trackCount) + " tracks");
            }
            const uint32_t length = u32(pos + 4);
            // Written as a subtraction, like the header check, so that pos + 8 + length cannot
            // wrap.
            if (length > size_ - pos - 8) {
                return fail(pos + 4, "chunk '" + chunkName(pos) + "' claims " +
                                         std::to_string(length) + " bytes, only " +
                                         std::to_string(size_ - pos - 8) + " follow");
            }
            if (std::memcmp(data_ + pos, "MTrk", 4) == 0) {
                MidiTrack track;
                // In the storing pass that follows a counting pass, each track reserves exactly
                // its counted events. The index matches because both passes walk the same chunks
                // in the same order.
                if (counts_ != nullptr && !counting_) {
                    track.events.reserve((*counts_)[result.tracks.size()]);
                }
                // Reset for each track. readTrack increments it in the counting pass, and the
                // value is pushed into counts_ after the track.
                trackEvents_ = 0;
                if (!readTrack(pos + 8, pos + 8 + length, track)) return false;
                if (counting_) counts_->push_back(trackEvents_);
                result.tracks.push_back(std::move(track));
            }
            pos += 8 + size_t{length};
        }
        file = std::move(result);
        return true;
    }

private:
    // Decodes the events from pos up to end, turning delta times into absolute ticks. running
    // carries the running-status byte; eventsAfter passes in the value that was in force at an End
    // of Track. The method returns at an End of Track or at the chunk's end, and in both cases
    // endTick is the last tick reached.
    bool readTrack(size_t pos, const size_t end, MidiTrack& track, uint8_t running = 0) {
        uint32_t tick = 0;
        while (pos < end) {
            const size_t deltaAt = pos;
            uint32_t delta = 0;
            if (!quantity(pos, end, "delta time", delta)) return false;
            // Checked before the addition, so tick never passes kMaxMidiTick and cannot wrap
            // around.
            if (delta > kMaxMidiTick - tick) {
                return fail(deltaAt,
                            "the track's time passes tick " + std::to_string(kMaxMidiTick));
            }
            tick += delta;
            // A delta time must be followed by at least a status or data byte.
            if (pos == end) return fail(pos, "the track ends after a delta time");
            uint8_t status = data_[pos];
            // A data byte in the status position reuses the running status. pos is not advanced,
            // because that byte is the message's first data byte.
            if (status < 0x80) {
                if (running == 0) {
                    return fail(pos, "data byte " + hexByte(status) +
                                         " where a status byte is needed (no running status)");
                }
                status = running;
            } else {
                ++pos;
            }

            MidiEvent event;
            event.tick = tick;
            event.status = status;
            // Channel messages (0x80 to 0xEF) set running status. Program change and channel
            // pressure carry one data byte and the rest carry two; for example, 0xC3 is a program
            // change with one byte.
            if (status < 0xF0) {
                running = status;
                const int dataBytes =
                    (status & 0xF0) == kMidiProgram || (status & 0xF0) == kMidiChannelPressure ? 1
                                                                                               : 2;
                if (end - pos < static_cast<size_t>(dataBytes)) {
                    return fail(pos, "the track ends inside a channel message");
                }
                for (int i = 0; i < dataBytes; ++i) {
                    // Each data byte must have bit 7 clear. A set bit would be a status byte
                    // inside the message.
                    if (data_[pos + i] >= 0x80) {
                        return fail(pos + i, "data byte " + hexByte(data_[pos + i]) +
                                                 " of a channel message has bit 7 set");
                    }
                }
                event.data1 = data_[pos];
                // A one-byte message leaves data2 as 0.
                event.data2 = dataBytes == 2 ? data_[pos + 1] : 0;
                pos += dataBytes;
            } else if (status == kMidiMeta) {
                if (pos == end) return fail(pos, "the track ends inside a meta event");
                // A meta event is its type byte, then a length-prefixed payload.
                event.type = data_[pos++];
                if (!payload(pos, end, "meta event", event.bytes)) return false;
                // End of Track ends the track, even if bytes remain in its chunk.
                if (event.type == kMetaEndOfTrack) {
                    // Whatever follows the End of Track inside its chunk is not played,
                    // only counted, as far as it reads as events.
                    track.endTick = tick;
                    sawEnd_ = true;
                    track.eventsAfterEnd = eventsAfter(pos, end, running);
                    return true;
                }
            } else if (status == kMidiSysEx || status == kMidiSysExContinued) {
                running = 0;  // a SysEx message cancels running status
                if (!payload(pos, end, "SysEx message", event.bytes)) return false;
            } else {
                // The offset is pos - 1 because the status byte was already consumed. Bytes 0xF1
                // to 0xF6 and 0xF8 to 0xFE land here.
                return fail(pos - 1,
                            "status byte " + hexByte(status) + " is not allowed in a MIDI file");
            }
            // events_ runs over the whole file and includes meta and SysEx events. The error
            // points at the delta time of the event that passes the limit.
            if (++events_ > maxEvents_) {
                return fail(deltaAt, "more than " + std::to_string(maxEvents_) + " events");
            }
            if (counting_) {
                ++trackEvents_;  // only counted: nothing is stored
                continue;
            }
            track.events.push_back(std::move(event));
        }
        // Reached only when the chunk ends without an End of Track.
        track.endTick = tick;
        return true;
    }

    // Reads the rest of the chunk with a fresh reader that has no error output and no limit, and
    // ignores whether it succeeds. The count therefore covers the events read before any bad byte,
    // plus 1 if a further End of Track stops that reader; that End of Track is not stored in
    // ignored. The result is capped to fit the uint32_t count.
    uint32_t eventsAfter(size_t pos, size_t end, uint8_t running) const {
        if (pos == end) return 0;
        MidiReader rest(data_, size_, nullptr, SIZE_MAX);
        MidiTrack ignored;
        rest.readTrack(pos, end, ignored, running);
        const size_t count = ignored.events.size() + (rest.sawEnd_ ? 1 : 0);
        return static_cast<uint32_t>(std::min<size_t>(count, UINT32_MAX));
    }

    // A variable-length quantity: at most four bytes of seven bits each.
    bool quantity(size_t& pos, size_t end, const char* what, uint32_t& value) {
        // Kept so that an over-long quantity is reported at its first byte.
        const size_t start = pos;
        value = 0;
        // Four bytes give at most 28 bits, so value cannot overflow. For example, 0x81 0x00 gives
        // 1 << 7 | 0 = 128.
        for (int i = 0; i < 4; ++i) {
            if (pos == end) return fail(pos, std::string("the track ends inside a ") + what);
            const uint8_t b = data_[pos++];
            value = (value << 7) | (b & 0x7F);
            if ((b & 0x80) == 0) return true;
        }
        return fail(start, std::string(what) + " longer than 4 bytes");
    }

    // A length, then that many bytes; the bytes are copied only once they are known
    // to be there.
    bool payload(size_t& pos, size_t end, const char* what, std::string& bytes) {
        uint32_t length = 0;
        if (!quantity(pos, end, "length", length)) return false;
        // Compared against the bytes left in the track chunk, not the file, so a payload cannot
        // spill into the next chunk.
        if (length > end - pos) {
            return fail(pos, std::string(what) + " claims " + std::to_string(length) +
                                 " bytes, only " + std::to_string(end - pos) +
                                 " are left in the track");
        }
        // The counting pass skips the copy and only advances pos.
        if (!counting_) bytes.assign(reinterpret_cast<const char*>(data_ + pos), length);
        pos += length;
        return true;
    }

    // Shows a chunk's four ID bytes in an error message, with each non-printable byte replaced by
    // '?'. The caller has already checked that 8 bytes exist at pos.
    std::string chunkName(size_t pos) const {
        std::string name;
        for (int i = 0; i < 4; ++i) {
            const uint8_t c = data_[pos + i];
            name += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
        }
        return name;
    }

    // Big-endian; the caller ensures the bytes exist.
    uint16_t u16(size_t pos) const {
        return static_cast<uint16_t>(data_[pos] << 8 | data_[pos + 1]);
    }
    uint32_t u32(size_t pos) const {
        return uint32_t{data_[pos]} << 24 | uint32_t{data_[pos + 1]} << 16 |
               uint32_t{data_[pos + 2]} << 8 | data_[pos + 3];
    }

    // Always returns false, so callers can write return fail(...). Does nothing when error_ is
    // null.
    bool fail(size_t at, const std::string& what) {
        if (error_ != nullptr)
            *error_ = "bad MIDI file at byte " + std::to_string(at) + ": " + what;
        return false;
    }

    const uint8_t* data_;
    size_t size_;
    std::string* error_;
    // The limit on events across all tracks; SIZE_MAX cannot be exceeded by the counter.
    size_t maxEvents_;
    size_t events_ = 0;
    // Set when this reader reads an End of Track; eventsAfter reads it on its inner reader.
    bool sawEnd_ = false;

public:
    // A counting pass reads the file without storing its events and gives each
    // track's count, which the reading pass then reserves.
    bool counting_ = false;
    // The counting pass appends one count per track here, and the storing pass reads them by track
    // index.
    std::vector<size_t>* counts_ = nullptr;

private:
    size_t trackEvents_ = 0;
};

}  // namespace

bool readMidiFile(const uint8_t* data, size_t size, MidiFile& file, std::string* error,
                  size_t maxEvents) {
    // Without a limit, a single pass reads and stores the events.
    if (maxEvents == SIZE_MAX) return MidiReader(data, size, error, maxEvents).read(file);
    // With a limit, the file is counted first: one beyond it is refused before
    // its events take any memory, and the events of one within it are stored
    // without a vector's growth doubling them.
    std::vector<size_t> counts;
    // The counter reports into the same error string, so a file it refuses gives the caller its
    // message.
    MidiReader counter(data, size, error, maxEvents);
    counter.counting_ = true;
    counter.counts_ = &counts;
    // This file's tracks have no events; only counts is kept from this pass.
    MidiFile counted;
    if (!counter.read(counted)) return false;
    // A fresh reader, so its event total starts again at zero.
    MidiReader reader(data, size, error, maxEvents);
    reader.counts_ = &counts;
    return reader.read(file);
}

// The file is read up to kMaxMidiFileSize bytes. A read failure is reported with readInputFile's
// own message, and a parse failure is prefixed with the path.
bool loadMidiFile(const std::string& path, MidiFile& file, std::string* error, size_t maxEvents) {
    std::string why;
    const auto bytes = readInputFile(path, kMaxMidiFileSize, "MIDI file", why);
    if (bytes && readMidiFile(bytes->data(), bytes->size(), file, &why, maxEvents)) return true;
    if (error != nullptr) *error = bytes ? path + ": " + why : why;
    return false;
}

MidiEvent midiMessage(uint32_t tick, uint8_t status, uint8_t data1, uint8_t data2) {
    MidiEvent event;
    event.tick = tick;
    event.status = status;
    event.data1 = data1;
    event.data2 = data2;
    return event;
}

// Fields not set here keep MidiEvent's defaults.
MidiEvent midiMeta(uint32_t tick, uint8_t type, std::string bytes) {
    MidiEvent event;
    event.tick = tick;
    event.status = kMidiMeta;
    event.type = type;
    event.bytes = std::move(bytes);
    return event;
}

}  // namespace velmora
