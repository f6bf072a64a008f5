// Song source decompiler: writes song data as source with plain explicit events,
// so that compiling the text gives back the same image.
#include <algorithm>
#include <charconv>
#include <sstream>

#include "formats/channel_order.h"
#include "formats/song_bars.h"
#include "formats/song_names.h"
#include "formats/song_source.h"

namespace velmora {
namespace {

// Writes bytes as lowercase hex pairs, at most 16 per "bytes" line, so 20 bytes give one line of
// 16 and one of 4; an empty vector writes nothing.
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
        // The cast to unsigned char lets the range test below treat high bytes as large values
        // even where char is signed.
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
    // Only nonzero parameters are written.
    for (int i = 0; i < kPatchParamCount; ++i) {
        if (patch[i] != 0) out << "  " << patchParamName(i) << ' ' << int{patch[i]} << '\n';
    }
    // The loop runs as many times as patch[89] holds, reading three bytes per route after
    // kPatchHeaderSize: source, amount and destination.
    for (size_t r = 0; r < patch[89]; ++r) {
        const uint8_t* route = patch.data() + kPatchHeaderSize + 3 * r;
        const std::string_view destination = patchParamName(route[2]);
        out << "  route " << modSourceName(route[0]) << ' ' << int{route[1]} << ' '
            << (destination.empty() ? std::to_string(route[2]) : std::string(destination)) << '\n';
    }
}

void appendNumber(std::string& out, uint32_t value) {
    // Ten digits hold any uint32_t (4294967295 is the largest), so to_chars always has room.
    char digits[10];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// One line per record in the order the player sends them; with bar comments, the
// first record of each bar is preceded by its bar:beat:tick.
void writeChannel(std::ostringstream& out, int c, const SongData& song, bool barComments) {
    // The channel is built in one string and streamed once at the end.
    std::string text = "\nchannel " + std::to_string(c) + '\n';
    // A zero ticksPerQuarter is passed as 1, so BarLines never gets zero.
    BarLines bars(song.ticksPerQuarter == 0 ? 1 : song.ticksPerQuarter);
    for (const TempoChange& t : song.tempos) {
        // Signatures the compiler refuses (under a quarter per bar) move no bar line.
        const uint32_t beats = t.denominator == 0 ? 0 : t.numerator * 4u / t.denominator;
        // For example, 3/8 gives 3 * 4 / 8 = 1 beat and is added, while 1/8 gives 0 and is
        // skipped.
        if (beats > 0) bars.add(t.tick, t.numerator, t.denominator);
    }
    // Starting at 0, a comment is written when the first record's bar differs from 0, and later
    // only when the bar changes.
    uint64_t bar = 0;
    for (const ChannelRecord& r : recordsInPlayOrder(song.channels[c])) {
        const SongEvent& e = r.event;
        if (barComments) {
            const BarLines::Position at = bars.positionOf(e.tick);
            if (at.bar != bar) text += "  # " + at.text() + '\n';
            bar = at.bar;
        }
        static const char* const kKeywords[] = {"program", "controller", "bend", "note"};
        text += "  ";
        // The keyword table is indexed by the stream's enum value, so its order must match
        // ChannelStream.
        text += kKeywords[static_cast<int>(r.stream)];
        text += ' ';
        appendNumber(text, e.tick);
        if (r.stream == ChannelStream::Controller) {
            text += ' ';
            appendNumber(text, static_cast<uint32_t>(r.controller));
        }
        text += ' ';
        appendNumber(text, e.a);
        // Only bend and note records carry the second value b.
        if (r.stream == ChannelStream::Bend || r.stream == ChannelStream::Note) {
            text += ' ';
            appendNumber(text, e.b);
        }
        text += '\n';
    }
    out << text;
}

}  // namespace

// Writes the sections in a fixed order: song header and tempos, globals, bank, speech, each
// non-empty channel, then any tail.
std::string writeSongSource(const SongData& song, const SourceStyle& style) {
    std::ostringstream out;
    std::string heading = style.heading;
    std::replace(heading.begin(), heading.end(), '\n', ' ');  // a file name may hold one
    out << "# " << heading << "\n\nsong\n";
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
    // Globals beyond the named count go on one "extra" line, so none are dropped.
    if (song.globals.size() > kGlobalParamCount) {
        out << "  extra";
        for (size_t i = kGlobalParamCount; i < song.globals.size(); ++i)
            out << ' ' << int{song.globals[i]};
        out << '\n';
    }

    const auto patches = splitBank(song.bank);
    // Patches are written only when laying them out again gives the exact bank bytes; otherwise
    // the bank goes out as raw hex.
    if (patches && layOutBank(*patches) == song.bank) {
        for (size_t p = 0; p < patches->size(); ++p)
            writePatch(out, static_cast<int>(p), (*patches)[p]);
    } else {
        out << "\nbank\n";
        writeHexLines(out, song.bank);
    }

    out << "\nspeech\n";
    // splitSpeech is only tried when no explicit speech size is set.
    const auto texts = song.speechSize ? std::nullopt : splitSpeech(song.speech);
    if (song.speechSize) {
        out << "  size " << *song.speechSize << '\n';
    } else if (texts && !texts->empty()) {
        for (const std::string& text : *texts) out << "  text " << quoted(text) << '\n';
    } else {
        // An empty or unsplittable speech block is written as raw bytes.
        writeHexLines(out, song.speech);
    }

    for (int c = 0; c < kChannelCount; ++c) {
        if (!song.channels[c].empty()) writeChannel(out, c, song, style.barComments);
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
    // Uses writeSongSource's default style, since only the song is passed.
    source = writeSongSource(song);
    return true;
}

}  // namespace velmora
