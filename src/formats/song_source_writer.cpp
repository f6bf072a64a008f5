// Song source decompiler: writes song data as source with plain explicit events,
// so that compiling the text gives back the same image.
#include <algorithm>
#include <charconv>
#include <sstream>

#include "formats/song_names.h"
#include "formats/song_source.h"

namespace velmora {
namespace {

void writeHexLines(std::ostringstream& out, const std::vector<uint8_t>& bytes) {
    static const char kHex[] = "0123456789abcdef";
    for (size_t i = 0; i < bytes.size(); i += 16) {
        out << "  bytes";
        for (size_t j = i; j < std::min(bytes.size(), i + 16); ++j) {
            out << ' ' << kHex[bytes[j] >> 4] << kHex[bytes[j] & 15];
        }
        out << '\n';
    }
}

std::string quoted(const std::string& text) {
    static const char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u >= 0x7F) {
            out += "\\x";
            out += kHex[u >> 4];
            out += kHex[u & 15];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

void writePatch(std::ostringstream& out, int program, const std::vector<uint8_t>& patch) {
    out << "\npatch " << program << '\n';
    for (int i = 0; i < kPatchParamCount; ++i) {
        if (patch[i] != 0) out << "  " << patchParamName(i) << ' ' << int{patch[i]} << '\n';
    }
    for (size_t r = 0; r < patch[89]; ++r) {
        const uint8_t* route = patch.data() + kPatchHeaderSize + 3 * r;
        const std::string_view destination = patchParamName(route[2]);
        out << "  route " << modSourceName(route[0]) << ' ' << int{route[1]} << ' '
            << (destination.empty() ? std::to_string(route[2]) : std::string(destination)) << '\n';
    }
}

void appendNumber(std::string& out, uint32_t value) {
    char digits[10];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// One line per record, merged in tick order; on one tick the streams come in
// the order the player sends them. Each stream is in tick order already, so a
// merge of the ten streams writes the lines without sorting them.
void writeChannel(std::ostringstream& out, int c, const ChannelData& channel) {
    struct Stream {
        const std::vector<SongEvent>& events;
        const char* keyword;
        uint32_t controller;  // 1..7 for a controller stream, else 0
        int values;
        size_t next = 0;
    };
    // In the player's order: program, controllers 1..7, bend, notes.
    std::vector<Stream> streams;
    streams.push_back({channel.programs, "program", 0, 1});
    for (uint32_t k = 0; k < kControllerCount; ++k) {
        streams.push_back({channel.controllers[k], "controller", k + 1, 1});
    }
    streams.push_back({channel.bends, "bend", 0, 2});
    streams.push_back({channel.notes, "note", 0, 2});

    std::string text = "\nchannel " + std::to_string(c) + '\n';
    for (;;) {
        Stream* first = nullptr;
        for (Stream& stream : streams) {
            if (stream.next == stream.events.size()) continue;
            if (first == nullptr ||
                stream.events[stream.next].tick < first->events[first->next].tick) {
                first = &stream;
            }
        }
        if (first == nullptr) break;
        const SongEvent& e = first->events[first->next++];
        text += "  ";
        text += first->keyword;
        text += ' ';
        appendNumber(text, e.tick);
        if (first->controller != 0) {
            text += ' ';
            appendNumber(text, first->controller);
        }
        text += ' ';
        appendNumber(text, e.a);
        if (first->values == 2) {
            text += ' ';
            appendNumber(text, e.b);
        }
        text += '\n';
    }
    out << text;
}

}  // namespace

std::string writeSongSource(const SongData& song) {
    std::ostringstream out;
    out << "# Song source written from a song image.\n\nsong\n";
    out << "  ticks_per_quarter " << song.ticksPerQuarter << '\n';
    out << "  length " << song.lengthTicks << '\n';
    for (const TempoChange& t : song.tempos) {
        out << "  tempo " << t.tick << ' ' << t.microsPerQuarter << ' ' << int{t.numerator} << '/'
            << int{t.denominator} << ' ' << int{t.spare} << '\n';
    }

    out << "\nglobals\n";
    for (int i = 0; i < kGlobalParamCount && i < static_cast<int>(song.globals.size()); ++i) {
        out << "  " << globalParamName(i) << ' ' << int{song.globals[i]} << '\n';
    }
    if (song.globals.size() > kGlobalParamCount) {
        out << "  extra";
        for (size_t i = kGlobalParamCount; i < song.globals.size(); ++i)
            out << ' ' << int{song.globals[i]};
        out << '\n';
    }

    const auto patches = splitBank(song.bank);
    if (patches && layOutBank(*patches) == song.bank) {
        for (size_t p = 0; p < patches->size(); ++p)
            writePatch(out, static_cast<int>(p), (*patches)[p]);
    } else {
        out << "\nbank\n";
        writeHexLines(out, song.bank);
    }

    out << "\nspeech\n";
    const auto texts = song.speechSize ? std::nullopt : splitSpeech(song.speech);
    if (song.speechSize) {
        out << "  size " << *song.speechSize << '\n';
    } else if (texts && !texts->empty()) {
        for (const std::string& text : *texts) out << "  text " << quoted(text) << '\n';
    } else {
        writeHexLines(out, song.speech);
    }

    for (int c = 0; c < kChannelCount; ++c) {
        if (!song.channels[c].empty()) writeChannel(out, c, song.channels[c]);
    }
    if (!song.tail.empty()) {
        out << "\ntail\n";
        writeHexLines(out, song.tail);
    }
    return out.str();
}

bool decompileSong(const uint8_t* image, size_t size, std::string& source, std::string* error) {
    SongData song;
    if (!decodeSong(image, size, song, error)) return false;
    source = writeSongSource(song);
    return true;
}

}  // namespace velmora
