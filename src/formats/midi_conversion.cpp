/*
 * Joins the MIDI reader and writer, song decoding and the source writer into the song tool's
 * conversions. songOfMidi is the path every MIDI input takes: it reads under an event limit, loads
 * the patches song, converts, and formats the report. convertMidiToSong writes a source or an
 * image and refuses anything over kMaxSongFileSize. loadSongOrMidiFile decodes a file as a song
 * unless its bytes start like MIDI, and otherwise returns the converted song encoded.
 * convertSongToMidi goes the other way.
 */
#include "formats/midi_conversion.h"

#include <algorithm>

#include "formats/midi_file.h"
#include "formats/midi_song.h"
#include "formats/show_song_source.h"
#include "formats/song_file.h"
#include "formats/song_source.h"
#include "formats/song_text_check.h"
#include "platform/input_file.h"

namespace velmora {
namespace {

// The shortest line a song source gives an event ("  note 0 0 0\n"): a file
// with more events than this allows cannot make a source the tools read back.
constexpr size_t kShortestEventLine = 13;
// 64 MiB / 13 gives 5,162,220 events; a MIDI file past that is refused while it is read, since
// even in the shortest lines its source could not be read back.
constexpr size_t kMostEventsReadBack = kMaxSongFileSize / kShortestEventLine;

// Only a decoding error gets the path put in front here; an error from loadSongFile is passed on
// unchanged.
bool loadSongData(const std::string& path, SongData& song, std::string& error,
                  std::vector<std::string>* warnings = nullptr) {
    const auto image = loadSongFile(path, error, warnings);
    if (!image) return false;
    if (decodeSong(image->data(), image->size(), song, &error)) return true;
    error = path + ": " + error;
    return false;
}

// Empty when nothing was dropped, so the caller can append the result unconditionally.
std::string droppedLine(const std::string& path, const DroppedEvents& dropped, const char* target) {
    if (dropped.empty()) return {};
    return path + ": dropped what " + target + " cannot hold: " + dropped.summary();
}

// Only an error whose text contains "more than" gets the explanation appended; kMaxSongFileSize >>
// 20 gives the limit in MiB, 64 here.
std::string tooManyEvents(std::string error) {
    if (error.find("more than") != std::string::npos) {
        error += ": a song source of them would be larger than the " +
                 std::to_string(kMaxSongFileSize >> 20) + " MiB the tools read back";
    }
    return error;
}

// The file at midiPath, or (when bytes is given) the file read from there.
bool songOfMidi(const std::string& midiPath, const std::vector<uint8_t>* bytes,
                const MidiImport& options, const std::string& prefix, SongData& song,
                std::string& report) {
    report.clear();
    std::string error;
    MidiFile midi;
    const bool read = bytes == nullptr ? loadMidiFile(midiPath, midi, &error, kMostEventsReadBack)
                                       : readMidiFile(bytes->data(), bytes->size(), midi, &error,
                                                      kMostEventsReadBack);
    if (!read) {
        // loadMidiFile's error names the file already; readMidiFile's, on bytes in memory, does
        // not, so the path is put in front only then.
        report = prefix + (bytes == nullptr ? "" : midiPath + ": ") + tooManyEvents(error) + '\n';
        return false;
    }
    SongData patches;
    // Without a patches path, the show's own built-in song source lends globals, patches and
    // speech.
    if (options.patchesPath.empty()) {
        if (!parseSongSource(kShowSongSource, "the show's song", patches, &error)) {
            report = prefix + error + '\n';
            return false;
        }
    } else if (!loadSongData(options.patchesPath, patches, error)) {
        report = prefix + error + '\n';
        return false;
    }
    MidiReport details;
    const bool converted = songFromMidi(midi, patches, options.maps, song, details, &error);
    // The report is formatted even when conversion fails, so its entries come first and the
    // failure line last.
    report = formatReport(details, prefix + midiPath + ": ", options.quiet);
    if (!converted) report += prefix + midiPath + ": " + error + '\n';
    return converted;
}

}  // namespace

bool convertMidiToSong(const std::string& midiPath, const MidiImport& options,
                       const std::string& prefix, std::string& source, std::string& report) {
    SongData song;
    if (!songOfMidi(midiPath, nullptr, options, prefix, song, report)) return false;
    std::string text;
    if (options.image) {
        std::vector<uint8_t> image;
        std::string error;
        if (!encodeSong(song, image, &error)) {
            report += prefix + midiPath + ": " + error + '\n';
            return false;
        }
        text.assign(image.begin(), image.end());
    } else {
        SourceStyle style;
        style.heading =
            "Song source written from " + midiPath + ", with the patches of " +
            (options.patchesPath.empty() ? std::string("the show's song") : options.patchesPath) +
            ".";
        style.barComments = true;
        text = writeSongSource(song, style);
    }
    // Checked after writing either form; source is assigned only on success, so a refused result
    // leaves the caller's string untouched.
    if (text.size() > kMaxSongFileSize) {
        report += prefix + midiPath + ": the song " + (options.image ? "image" : "source") +
                  " would be " + std::to_string(text.size()) + " bytes, more than the " +
                  std::to_string(kMaxSongFileSize) + " the tools read back; nothing written (" +
                  (options.image ? "" : "--image writes the compact image; ") +
                  "--channel-map can drop channels)\n";
        return false;
    }
    source = std::move(text);
    return true;
}

std::optional<std::vector<uint8_t>> loadSongOrMidiFile(const std::string& path,
                                                       const MidiImport& options,
                                                       const std::string& prefix,
                                                       std::string& report, std::string& error) {
    report.clear();
    // A MIDI file is read under the song's size limit (both are 64 MiB).
    static_assert(kMaxMidiFileSize == kMaxSongFileSize);
    // The file is read once; its bytes, not its name, then decide between song and MIDI.
    auto bytes = readSongFileBytes(path, "song or MIDI file", error);
    if (!bytes) return std::nullopt;
    if (!startsLikeMidiFile(*bytes)) {
        std::vector<std::string> warnings;
        auto song = songFromFileBytes(std::move(*bytes), path, error, &warnings);
        if (!song && error.find("bad song image") != std::string::npos) {
            error += " (a song is read as a song image, a song source or a Standard MIDI File)";
        }
        // Said only of a song: a file that is neither is refused for that first.
        if (song && !options.patchesPath.empty()) {
            error = path + ": --patches applies to a MIDI file, and this is a song";
            return std::nullopt;
        }
        // Warnings are passed on, each prefixed, whether or not the song decoded.
        for (const std::string& warning : warnings) report += prefix + warning + '\n';
        return song;
    }
    SongData song;
    std::string lines;
    // Converted with no prefix; on failure the report lines, trailing newlines cut, become the
    // error as they are.
    if (!songOfMidi(path, &*bytes, options, "", song, lines)) {
        while (!lines.empty() && lines.back() == '\n') lines.pop_back();
        error = lines;
        return std::nullopt;
    }
    report = prefix.empty() ? lines : std::string();
    if (!prefix.empty()) {
        // Each line of the report gets the caller's prefix.
        size_t start = 0;
        // Each line keeps its own newline; a last line without one ends at npos, where end - start
        // + 1 wraps and substr takes the rest: with prefix "P ", "a\nb" gives "P a\nP b".
        while (start < lines.size()) {
            const size_t end = lines.find('\n', start);
            report += prefix + lines.substr(start, end - start + 1);
            start = end == std::string::npos ? lines.size() : end + 1;
        }
    }
    std::vector<uint8_t> image;
    if (!encodeSong(song, image, &error)) {
        error = path + ": " + error;
        return std::nullopt;
    }
    return image;
}

bool convertSongToMidi(const std::string& songPath, std::string& midi, std::string& message) {
    message.clear();
    SongData song;
    std::vector<std::string> warnings;
    const bool loaded = loadSongData(songPath, song, message, &warnings);
    std::string said;
    for (const std::string& warning : warnings) said += warning + '\n';
    // The song's warnings come before the error, so a failure still shows them.
    if (!loaded) {
        message = said + message;
        return false;
    }
    MidiFile file;
    DroppedEvents dropped;
    if (!midiFromSong(song, file, dropped, &message)) {
        message = songPath + ": " + message;
        return false;
    }
    const std::vector<uint8_t> bytes = writeMidiFile(file);
    midi.assign(bytes.begin(), bytes.end());
    // On success message is the warnings and the dropped line, trailing newlines cut; empty when
    // there are neither.
    message = said + droppedLine(songPath, dropped, "a MIDI file");
    while (!message.empty() && message.back() == '\n') message.pop_back();
    return true;
}

}  // namespace velmora
