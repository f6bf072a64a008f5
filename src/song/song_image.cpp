// Song image reader: walks the sections in order and checks each against the
// image's real length before recording where it lies.
#include "song/song_image.h"

#include <cstring>

#include "song/song_limits.h"

namespace velmora {
namespace {

// Walks the image front to back; every read is checked against its end.
class ImageWalker {
public:
    // The offset only moves forward, and only after a read has been checked against size.
    ImageWalker(const uint8_t* image, size_t size, std::string* error)
        : image_(image), size_(size), error_(error) {}

    size_t offset() const { return offset_; }
    const uint8_t* here() const { return image_ + offset_; }
    size_t left() const { return size_ - offset_; }

    // Reads a u32 named what; false (with a message) if the image ends first.
    bool u32(const char* what, uint32_t& value) {
        if (left() < 4) return fail(std::string("image ends inside ") + what);
        value = readU32(here());
        offset_ += 4;
        return true;
    }
    // Takes a block of count * recordSize bytes.
    bool block(const std::string& what, uint64_t count, uint64_t recordSize, const uint8_t*& data) {
        // On success data points at the block's first byte and the offset moves past the block; on
        // failure the offset does not move.
        const uint64_t bytes = count * recordSize;  // both below 2^32: no overflow
        if (bytes > left()) {
            return fail(what + " needs " + std::to_string(bytes) + " bytes but only " +
                        std::to_string(left()) + " remain");
        }
        data = here();
        offset_ += static_cast<size_t>(bytes);
        return true;
    }
    // Reads a count, then count records of recordSize bytes, with recordSize - 3 value planes: 5
    // gives note and bend streams two, 4 gives program and controller streams one.
    bool stream(const std::string& what, uint32_t recordSize, StreamRef& stream) {
        if (!u32((what + " count").c_str(), stream.count)) return false;
        const size_t at = offset_;
        const uint8_t* data = nullptr;
        if (!block(what, stream.count, recordSize, data)) return false;
        // A stream with no records keeps a null data pointer.
        stream.data = stream.count > 0 ? data : nullptr;
        return checkTicks(what, stream, at) &&
               checkValues(what, stream, static_cast<int>(recordSize) - 3, at);
    }
    // Message data bytes must stay below 128: the synthesizer takes a byte with
    // the top bit set for a status byte, which would put the rest of the buffer
    // out of step and let it read past the buffer's end.
    bool checkValues(const std::string& what, const StreamRef& stream, int valueBytes,
                     size_t streamAt) {
        // Sums each plane the way readStream does, so it checks the values as decoded: bytes 100
        // then 30 give 130 and fail on record 1.
        for (int j = 0; j < valueBytes; ++j) {
            uint8_t running = 0;
            for (uint32_t i = 0; i < stream.count; ++i) {
                running = static_cast<uint8_t>(running + stream.byte(3 + j, i));
                if (running > 127) {
                    // Reports the image byte of plane 3 + j for record i, which begins the
                    // stream's value bytes for that plane.
                    return failAt(streamAt + (3 + j) * size_t{stream.count} + i,
                                  what + " record " + std::to_string(i) + " has the value " +
                                      std::to_string(running) + "; message data must be 0..127");
                }
            }
        }
        return true;
    }
    // The running tick of a stream must stay below 0xFFFFFFFF, the player's mark
    // for "no event left": an event there would silently end the song.
    bool checkTicks(const std::string& what, const StreamRef& stream, size_t streamAt) {
        // Kept in 64 bits so the sum of up to 2^32 deltas, each below 2^24, cannot wrap before it
        // is compared.
        uint64_t tick = 0;
        for (uint32_t i = 0; i < stream.count; ++i) {
            tick += stream.delta(i);
            if (tick >= kNoTick) {
                return failAt(streamAt + i,
                              what + " record " + std::to_string(i) + " lies past tick 4294967294");
            }
        }
        return true;
    }
    // Records a failure at the current byte.
    bool fail(const std::string& message) { return failAt(offset_, message); }
    // Always returns false, so a caller can return its result directly.
    bool failAt(size_t at, const std::string& message) {
        if (error_ != nullptr)
            *error_ = "bad song image at byte " + std::to_string(at) + ": " + message;
        return false;
    }

private:
    const uint8_t* image_;
    size_t size_;
    size_t offset_ = 0;
    std::string* error_;
};

std::string channelName(int c) {
    return "channel " + std::to_string(c);
}

// Tempo records take 10 bytes each, stored as planes: three delta planes, the 4-byte tempo values,
// then the numerator, denominator and spare planes, as encodeSong writes them.
bool readTempo(ImageWalker& walker, SongLayout& layout) {
    const size_t start = walker.offset();
    const uint8_t* data = nullptr;
    if (!walker.block("tempo stream", layout.tempo.count, 10, data)) return false;
    layout.tempo.data = layout.tempo.count > 0 ? data : nullptr;
    if (!walker.checkTicks("tempo", layout.tempo, start)) return false;
    for (uint32_t i = 0; i < layout.tempo.count; ++i) {
        const uint32_t numerator = layout.tempoNumerator(i);
        const uint32_t denominator = layout.tempoDenominator(i);
        const std::string tempo = tempoProblem(layout.tempoMicros(i));
        if (!tempo.empty()) {
            // The faulty tempo value lies 4i bytes into the plane that follows the 3n delta bytes.
            return walker.failAt(start + 3 * size_t{layout.tempo.count} + 4 * size_t{i}, tempo);
        }
        const size_t at = start + 7 * size_t{layout.tempo.count} + i;
        // Checked before the division below; its byte is one plane past the numerator's.
        if (denominator == 0) {
            return walker.failAt(
                at + layout.tempo.count,
                "tempo record " + std::to_string(i) + " has a time-signature denominator of 0");
        }
        // The player counts beats per bar as numerator * 4 / denominator.
        if (numerator * 4 / denominator == 0) {
            // Example: 1/8 gives 4 / 8 = 0 and is refused, while 2/8 gives 1 and passes.
            return walker.failAt(at, "tempo record " + std::to_string(i) + " has time signature " +
                                         std::to_string(numerator) + "/" +
                                         std::to_string(denominator) +
                                         ", less than one beat per bar");
        }
    }
    return true;
}

bool readChannel(ImageWalker& walker, int c, ChannelStreams& channel) {
    const std::string name = channelName(c);
    uint32_t noteCount = 0;
    if (!walker.u32((name + " note count").c_str(), noteCount)) return false;
    // Reset so that a channel with no notes leaves every one of its streams empty.
    channel = ChannelStreams{};
    // With no notes nothing more of the channel is stored, which matches what encodeSong writes.
    if (noteCount == 0) return true;
    channel.notes.count = noteCount;
    const uint8_t* data = nullptr;
    const size_t notesAt = walker.offset();
    // Read by hand rather than through stream(), since the note count has already been taken.
    if (!walker.block(name + " note stream", noteCount, 5, data)) return false;
    channel.notes.data = data;
    if (!walker.checkTicks(name + " note stream", channel.notes, notesAt) ||
        !walker.checkValues(name + " note stream", channel.notes, 2, notesAt)) {
        return false;
    }
    if (!walker.stream(name + " program stream", 4, channel.program)) return false;
    if (!walker.stream(name + " pitch-bend stream", 5, channel.bend)) return false;
    for (int k = 0; k < kControllerCount; ++k) {
        if (!walker.stream(name + " controller " + std::to_string(k + 1) + " stream", 4,
                           channel.controllers[k])) {
            return false;
        }
    }
    return true;
}

// The bank starts with a table of u32 patch offsets; the first offset also tells
// the table's length. Every patch must lie wholly inside the bank, and every
// program a channel selects (program 0 for a channel that selects none, since the
// synthesizer reads every channel's patch) must have an entry.
bool checkBank(ImageWalker& walker, const uint8_t* image, size_t bankAt, SongLayout& layout) {
    const uint8_t* bank = layout.bank;
    const uint32_t size = layout.bankSize;
    if (size < 4)
        return walker.failAt(
            bankAt, "patch bank of " + std::to_string(size) + " bytes has no patch offset table");
    const uint32_t first = readU32(bank);
    // The first offset gives the table size: first = 12 means 3 programs.
    if (first < 4 || first % 4 != 0 || first > size) {
        return walker.failAt(bankAt, "patch bank's first offset " + std::to_string(first) +
                                         " is not a table size within the bank");
    }
    const uint32_t programs = first / 4;
    for (uint32_t p = 0; p < programs; ++p) {
        const uint32_t offset = readU32(bank + 4 * p);
        const size_t at = bankAt + 4 * size_t{p};
        // offset > size is tested before size - offset is computed, so the subtraction cannot
        // wrap; an offset below first would point into the table.
        if (offset < first || offset > size || size - offset < kPatchHeaderSize) {
            return walker.failAt(at, "patch " + std::to_string(p) + " at bank offset " +
                                         std::to_string(offset) + " lies outside the bank");
        }
        // Every header byte except the last one must be 0..127.
        for (uint32_t i = 0; i < kPatchHeaderSize - 1; ++i) {
            if (bank[offset + i] > 127) {
                return walker.failAt(bankAt + offset + i, "patch " + std::to_string(p) + " byte " +
                                                              std::to_string(i) + " is " +
                                                              std::to_string(bank[offset + i]) +
                                                              "; parameters must be 0..127");
            }
        }
        const uint32_t routes = bank[offset + 89];
        // The earlier check keeps size - offset at or above kPatchHeaderSize, so the subtraction
        // cannot wrap; each route needs 3 bytes.
        if (size - offset - kPatchHeaderSize < 3 * routes) {
            return walker.failAt(bankAt + offset + 89,
                                 "patch " + std::to_string(p) + " has " + std::to_string(routes) +
                                     " modulation routes that run past the bank");
        }
    }
    for (int c = 0; c < kChannelCount; ++c) {
        const StreamRef& program = layout.channels[c].program;
        uint8_t running = 0;
        for (uint32_t i = 0; i < program.count; ++i) {
            // Decoded as running sums, as readStream does; with 3 programs, selecting 3 or more is
            // refused.
            running = static_cast<uint8_t>(running + program.byte(3, i));
            if (running >= programs) {
                const size_t at =
                    static_cast<size_t>(program.data - image) + 3 * size_t{program.count} + i;
                return walker.failAt(at, channelName(c) + " selects program " +
                                             std::to_string(running) + " but the bank holds " +
                                             std::to_string(programs));
            }
        }
    }
    return true;
}

bool readSpeech(ImageWalker& walker, SongLayout& layout) {
    if (!walker.u32("speech block size", layout.speechSize)) return false;
    // Size 0 or over the limit: every text slot gets the default text, and no block bytes are
    // consumed.
    if (layout.speechSize == 0 || layout.speechSize > kMaxSpeechSize) {
        // Static, so the pointers stay valid after this call returns.
        static const char kDefaultText[] = " ";
        for (const char*& text : layout.texts) text = kDefaultText;
        layout.speechBase = nullptr;
        layout.endOffset = walker.offset();
        return true;
    }
    const size_t baseAt = walker.offset();
    const uint8_t* base = nullptr;
    if (!walker.block("speech block", layout.speechSize, 1, base)) return false;
    const uint32_t size = layout.speechSize;
    if (size < 4)
        return walker.failAt(
            baseAt, "speech block of " + std::to_string(size) + " bytes has no text count");
    const uint32_t count = readU32(base);
    if (count > kTextSlots) {
        return walker.failAt(baseAt, "speech block holds " + std::to_string(count) +
                                         " texts, more than " + std::to_string(kTextSlots));
    }
    if (4 + 4 * count > size) {
        return walker.failAt(
            baseAt, "speech block's " + std::to_string(count) + " text offsets run past its end");
    }
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t offset = readU32(base + 4 + 4 * i);
        const size_t at = baseAt + 4 + 4 * size_t{i};
        if (offset >= size) {
            return walker.failAt(at, "speech text " + std::to_string(i) + " at offset " +
                                         std::to_string(offset) + " lies outside the block");
        }
        // The search is bounded by the block, so a text cannot run past its end.
        if (std::memchr(base + offset, 0, size - offset) == nullptr) {
            return walker.failAt(at, "speech text " + std::to_string(i) +
                                         " has no terminating NUL inside the block");
        }
        layout.texts[i] = reinterpret_cast<const char*>(base + offset);
    }
    // Slots past the song's texts are left empty rather than keep pointers into a
    // song that may no longer exist.
    for (uint32_t i = count; i < kTextSlots; ++i) layout.texts[i] = nullptr;
    layout.speechBase = base;
    layout.endOffset = walker.offset();
    return true;
}

}  // namespace

uint32_t SongLayout::tempoMicros(uint32_t i) const {
    // The tempo values begin after the 3 * count delta bytes, 4 bytes per record.
    return readU32(tempo.data + 3 * tempo.count + 4 * i);
}

// One point plus 8 per quarter note, for each tempo gap and for the rest of the song: with 128
// ticks per quarter, one gap of 256 and a length of 1024, this is 1 + 16 + 48 = 65.
uint32_t gridPointCount(const SongLayout& layout) {
    // Unsigned 32-bit throughout, as the player's grid is built.
    const uint32_t tpq = layout.ticksPerQuarter;
    uint32_t total = 1;
    uint32_t sum = 0;
    for (uint32_t i = 0; i < layout.tempo.count; ++i) {
        const uint32_t delta = layout.tempo.delta(i);
        total += delta * 8 / tpq;
        sum += delta;
    }
    total += (layout.lengthTicks - sum) * 8 / tpq;
    return total;
}

bool readSongImage(const uint8_t* image, size_t size, SongLayout& out, std::string* error) {
    ImageWalker walker(image, size, error);
    // The walker is built first so that even this failure is reported through the error string.
    if (image == nullptr) return walker.fail("no image");
    SongLayout layout;

    if (!walker.u32("header (ticks per quarter)", layout.ticksPerQuarter)) return false;
    // A zero would otherwise be used as the divisor in the grid counts.
    if (layout.ticksPerQuarter == 0) return walker.failAt(0, "ticks per quarter is 0");
    if (!walker.u32("header (length in ticks)", layout.lengthTicks)) return false;
    if (!walker.u32("header (tempo count)", layout.tempo.count)) return false;
    // Overflow check: 500000 ticks per quarter times 10000 wraps past 2^32, and dividing back then
    // does not give 500000.
    layout.tickDivisor = layout.ticksPerQuarter * 10000u;
    if (layout.tickDivisor / 10000u != layout.ticksPerQuarter) {
        return walker.failAt(
            0, "ticks per quarter " + std::to_string(layout.ticksPerQuarter) + " is too large");
    }
    if (!readTempo(walker, layout)) return false;
    GridCount grid(layout.ticksPerQuarter);
    for (uint32_t i = 0; i < layout.tempo.count; ++i) grid.addTempo(layout.tempo.delta(i));
    const std::string gridError = grid.problem(layout.lengthTicks);
    // Reported at byte 4, the length field.
    if (!gridError.empty()) return walker.failAt(4, gridError);

    for (int c = 0; c < kChannelCount; ++c) {
        if (!readChannel(walker, c, layout.channels[c])) return false;
    }
    const std::string intervals = intervalProblem(layout);
    // Reported at byte 12, where the tempo records begin.
    if (!intervals.empty()) return walker.failAt(12, intervals);

    const size_t globalsAt = walker.offset();
    if (!walker.u32("globals size", layout.globalsSize)) return false;
    if (layout.globalsSize > kMaxGlobalsSize || layout.globalsSize < kMinGlobalsSize) {
        return walker.failAt(globalsAt, "globals block of " + std::to_string(layout.globalsSize) +
                                            " bytes is outside " + std::to_string(kMinGlobalsSize) +
                                            ".." + std::to_string(kMaxGlobalsSize));
    }
    if (!walker.block("globals block", layout.globalsSize, 1, layout.globals)) return false;
    // Only the first kMinGlobalsSize bytes are checked; the + 4 steps over the size field.
    for (uint32_t i = 0; i < kMinGlobalsSize; ++i) {
        if (layout.globals[i] > 127) {
            return walker.failAt(globalsAt + 4 + i, "global parameter " + std::to_string(i) +
                                                        " is " + std::to_string(layout.globals[i]) +
                                                        "; parameters must be 0..127");
        }
    }

    const size_t bankSizeAt = walker.offset();
    if (!walker.u32("patch bank size", layout.bankSize)) return false;
    if (layout.bankSize > kMaxBankSize) {
        return walker.failAt(bankSizeAt, "patch bank of " + std::to_string(layout.bankSize) +
                                             " bytes is larger than " +
                                             std::to_string(kMaxBankSize));
    }
    if (!walker.block("patch bank", layout.bankSize, 1, layout.bank)) return false;
    // bankSizeAt + 4 is the bank's first byte.
    if (!checkBank(walker, image, bankSizeAt + 4, layout)) return false;

    if (!readSpeech(walker, layout)) return false;
    // The caller's layout is assigned only once every section has passed.
    out = layout;
    return true;
}

}  // namespace velmora
