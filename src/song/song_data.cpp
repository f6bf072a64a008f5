// Song data to image and back: byte planes, 24-bit tick deltas and the running
// value bytes of every stream.
#include "song/song_data.h"

#include <algorithm>

namespace velmora {
namespace {

// Largest gap that three delta bytes can hold, 16777215 ticks.
constexpr uint32_t kMaxDelta = 0xFFFFFF;

void putU32(std::vector<uint8_t>& out, uint32_t v) {
    // Little-endian: 0x01020304 is written as 04 03 02 01.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Stream records stored plane by plane: delta planes, then valueBytes value planes
// each holding the difference to the record before (mod 256).
bool putStream(std::vector<uint8_t>& out, const std::vector<SongEvent>& events, int valueBytes,
               const std::string& what, std::string* error) {
    const size_t n = events.size();
    const size_t base = out.size();
    // Grown up front because the planes are written by index; for n = 2 note records (valueBytes
    // 2) this adds 10 bytes: two low, two middle, two high delta bytes, then two a and two b
    // differences.
    out.resize(base + (3 + valueBytes) * n);
    uint32_t previousTick = 0;
    uint8_t previous[2] = {0, 0};
    for (size_t i = 0; i < n; ++i) {
        const SongEvent& e = events[i];
        // The || stops at the first test, so e.tick - previousTick is only computed when it cannot
        // underflow.
        if (e.tick < previousTick || e.tick - previousTick > kMaxDelta) {
            if (error != nullptr) {
                *error = what + ": record " + std::to_string(i) + " at tick " +
                         std::to_string(e.tick) + " is " +
                         (e.tick < previousTick ? "before the record ahead of it"
                                                : "more than 16777215 ticks after the one before");
            }
            return false;
        }
        const uint32_t delta = e.tick - previousTick;
        out[base + i] = static_cast<uint8_t>(delta);
        out[base + n + i] = static_cast<uint8_t>(delta >> 8);
        out[base + 2 * n + i] = static_cast<uint8_t>(delta >> 16);
        const uint8_t values[2] = {e.a, e.b};
        for (int j = 0; j < valueBytes; ++j) {
            // Example: notes 60 then 64 store 60 and 4; 64 then 60 store 64 and 252, which is -4
            // mod 256.
            out[base + (3 + j) * n + i] = static_cast<uint8_t>(values[j] - previous[j]);
            previous[j] = values[j];
        }
        previousTick = e.tick;
    }
    return true;
}

// Undoes putStream by running sums of the deltas and of each value plane; value bytes beyond
// valueBytes stay 0, so program and controller records come back with b = 0.
std::vector<SongEvent> readStream(const StreamRef& stream, int valueBytes) {
    std::vector<SongEvent> events(stream.count);
    uint32_t tick = 0;
    uint8_t running[2] = {0, 0};
    for (uint32_t i = 0; i < stream.count; ++i) {
        tick += stream.delta(i);
        for (int j = 0; j < valueBytes; ++j) {
            running[j] = static_cast<uint8_t>(running[j] + stream.byte(3 + j, i));
        }
        events[i] = SongEvent{tick, running[0], running[1]};
    }
    return events;
}

}  // namespace

// True only when every stream, each controller included, has no records.
bool ChannelData::empty() const {
    if (!notes.empty() || !programs.empty() || !bends.empty()) return false;
    for (const auto& c : controllers) {
        if (!c.empty()) return false;
    }
    return true;
}

bool encodeSong(const SongData& song, std::vector<uint8_t>& image, std::string* error) {
    std::vector<uint8_t> out;
    putU32(out, song.ticksPerQuarter);
    putU32(out, song.lengthTicks);
    const size_t n = song.tempos.size();
    putU32(out, static_cast<uint32_t>(n));
    // Tempo records: three delta planes, the whole u32 tempo values, then the
    // numerator, denominator and spare planes (absolute, not delta-coded).
    std::vector<SongEvent> tempoTicks;
    // The tempo ticks go through putStream with no value planes, so they get the same ordering and
    // 24-bit gap checks as the channel streams.
    for (const TempoChange& t : song.tempos) tempoTicks.push_back(SongEvent{t.tick, 0, 0});
    if (!putStream(out, tempoTicks, 0, "tempo", error)) return false;
    // A plane of whole 4-byte tempo values, 4n bytes, which is where tempoMicros reads at 3n + 4i.
    for (const TempoChange& t : song.tempos) putU32(out, t.microsPerQuarter);
    for (const TempoChange& t : song.tempos) out.push_back(t.numerator);
    for (const TempoChange& t : song.tempos) out.push_back(t.denominator);
    for (const TempoChange& t : song.tempos) out.push_back(t.spare);

    for (int c = 0; c < kChannelCount; ++c) {
        const ChannelData& channel = song.channels[c];
        const std::string name = "channel " + std::to_string(c);
        putU32(out, static_cast<uint32_t>(channel.notes.size()));
        // Only the zero count is written; readChannel stops after a zero note count, so any other
        // events in this channel would be lost, and that is why they are refused.
        if (channel.notes.empty()) {
            if (!channel.empty()) {
                if (error != nullptr)
                    *error = name +
                             " has events but no notes; a channel without notes carries no events";
                return false;
            }
            continue;
        }
        if (!putStream(out, channel.notes, 2, name + " notes", error)) return false;
        putU32(out, static_cast<uint32_t>(channel.programs.size()));
        if (!putStream(out, channel.programs, 1, name + " programs", error)) return false;
        putU32(out, static_cast<uint32_t>(channel.bends.size()));
        if (!putStream(out, channel.bends, 2, name + " pitch bends", error)) return false;
        for (int k = 0; k < kControllerCount; ++k) {
            putU32(out, static_cast<uint32_t>(channel.controllers[k].size()));
            if (!putStream(out, channel.controllers[k], 1,
                           name + " controller " + std::to_string(k + 1), error)) {
                return false;
            }
        }
    }
    putU32(out, static_cast<uint32_t>(song.globals.size()));
    out.insert(out.end(), song.globals.begin(), song.globals.end());
    putU32(out, static_cast<uint32_t>(song.bank.size()));
    out.insert(out.end(), song.bank.begin(), song.bank.end());
    // When speechSize is set, it is written as the size field while speech stays empty, so the
    // reader sees the same out-of-range size and then reads no block.
    putU32(out, song.speechSize.value_or(static_cast<uint32_t>(song.speech.size())));
    out.insert(out.end(), song.speech.begin(), song.speech.end());
    // The bytes the reader did not walk are appended unchanged after the last section.
    out.insert(out.end(), song.tail.begin(), song.tail.end());
    // The caller's image is replaced only on success; any failure above leaves it as it was.
    image = std::move(out);
    return true;
}

bool decodeSong(const uint8_t* image, size_t size, SongData& song, std::string* error) {
    SongLayout layout;
    // Everything below depends on this check: the stream counts and data pointers in layout are
    // known to lie inside the image.
    if (!readSongImage(image, size, layout, error)) return false;
    SongData out;
    out.ticksPerQuarter = layout.ticksPerQuarter;
    out.lengthTicks = layout.lengthTicks;
    uint32_t tick = 0;
    for (uint32_t i = 0; i < layout.tempo.count; ++i) {
        // Tempo ticks are rebuilt as running sums of the 24-bit deltas.
        tick += layout.tempo.delta(i);
        out.tempos.push_back(TempoChange{tick, layout.tempoMicros(i), layout.tempoNumerator(i),
                                         layout.tempoDenominator(i), layout.tempoSpare(i)});
    }
    for (int c = 0; c < kChannelCount; ++c) {
        const ChannelStreams& streams = layout.channels[c];
        ChannelData& channel = out.channels[c];
        channel.notes = readStream(streams.notes, 2);
        channel.programs = readStream(streams.program, 1);
        channel.bends = readStream(streams.bend, 2);
        for (int k = 0; k < kControllerCount; ++k) {
            channel.controllers[k] = readStream(streams.controllers[k], 1);
        }
    }
    out.globals.assign(layout.globals, layout.globals + layout.globalsSize);
    out.bank.assign(layout.bank, layout.bank + layout.bankSize);
    // A null speechBase means the size field was 0 or over the limit and no block was read, so
    // only the size is kept, in speechSize.
    if (layout.speechBase != nullptr) {
        out.speech.assign(layout.speechBase, layout.speechBase + layout.speechSize);
    } else {
        out.speechSize = layout.speechSize;
    }
    // Everything from the end of the walked sections up to size is kept as the tail.
    out.tail.assign(image + layout.endOffset, image + size);
    song = std::move(out);
    return true;
}

std::vector<uint8_t> layOutBank(const std::vector<std::vector<uint8_t>>& patches) {
    std::vector<uint8_t> bank;
    // Offsets count from the bank's start, past a table of 4 bytes per patch; patches of 93 and 90
    // bytes get offsets 8 and 101, for a bank of 191 bytes. No patches give an empty bank.
    uint32_t offset = static_cast<uint32_t>(4 * patches.size());
    for (const auto& patch : patches) {
        putU32(bank, offset);
        offset += static_cast<uint32_t>(patch.size());
    }
    for (const auto& patch : patches) bank.insert(bank.end(), patch.begin(), patch.end());
    return bank;
}

std::optional<std::vector<std::vector<uint8_t>>> splitBank(const std::vector<uint8_t>& bank) {
    if (bank.size() < 4) return std::nullopt;
    const uint32_t first = readU32(bank.data());
    // The first offset doubles as the table size, so first = 12 means three patches.
    if (first < 4 || first % 4 != 0 || first > bank.size()) return std::nullopt;
    std::vector<std::vector<uint8_t>> patches;
    uint32_t expected = first;
    for (uint32_t p = 0; p < first / 4; ++p) {
        const uint32_t offset = readU32(bank.data() + 4 * p);
        // expected never exceeds bank.size(), so the subtraction cannot wrap; each patch must
        // start exactly where the one before ended.
        if (offset != expected || bank.size() - offset < kPatchHeaderSize) return std::nullopt;
        // Byte 89 of the header holds the route count, and each route takes 3 bytes: two routes
        // give kPatchHeaderSize + 6.
        const size_t length = kPatchHeaderSize + 3 * size_t{bank[offset + 89]};
        if (bank.size() - offset < length) return std::nullopt;
        patches.emplace_back(bank.begin() + offset, bank.begin() + offset + length);
        expected = static_cast<uint32_t>(offset + length);
    }
    // Bytes left over after the last patch mean the bank is not in this layout.
    if (expected != bank.size()) return std::nullopt;
    return patches;
}

std::vector<uint8_t> layOutSpeech(const std::vector<std::string>& texts) {
    std::vector<uint8_t> speech;
    putU32(speech, static_cast<uint32_t>(texts.size()));
    // Offsets count from the block's start: texts "hi" and "" give count 2, offsets 12 and 15, and
    // a block of 16 bytes.
    uint32_t offset = static_cast<uint32_t>(4 + 4 * texts.size());
    for (const auto& text : texts) {
        putU32(speech, offset);
        offset += static_cast<uint32_t>(text.size() + 1);
    }
    for (const auto& text : texts) {
        speech.insert(speech.end(), text.begin(), text.end());
        speech.push_back(0);
    }
    return speech;
}

std::optional<std::vector<std::string>> splitSpeech(const std::vector<uint8_t>& speech) {
    if (speech.size() < 4) return std::nullopt;
    const uint32_t count = readU32(speech.data());
    // Computed in size_t so that a large count cannot wrap the bound.
    if (count > kTextSlots || 4 + 4 * size_t{count} > speech.size()) return std::nullopt;
    std::vector<std::string> texts;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t offset = readU32(speech.data() + 4 + 4 * i);
        // The text must start inside the block and reach a NUL before the block's end.
        if (offset >= speech.size()) return std::nullopt;
        const auto begin = speech.begin() + offset;
        const auto end = std::find(begin, speech.end(), uint8_t{0});
        if (end == speech.end()) return std::nullopt;
        texts.emplace_back(begin, end);
    }
    // Only the canonical layout counts: laying the texts out again gives the block.
    if (layOutSpeech(texts) != speech) return std::nullopt;
    return texts;
}

}  // namespace velmora
