#include "formats/midi_conversion.h"

#include "formats/midi_file.h"
#include "formats/midi_song.h"
#include "formats/show_song_source.h"
#include "formats/song_file.h"
#include "formats/song_source.h"

namespace velmora {
namespace {

// The shortest line a song source gives an event ("  note 0 0 0\n"): a file
// with more events than this allows cannot make a source the tools read back.
constexpr size_t kShortestEventLine = 13;
constexpr size_t kMostEventsReadBack = kMaxSongFileSize / kShortestEventLine;

bool loadSongData(const std::string& path, SongData& song, std::string& error) {
    const auto image = loadSongFile(path, error);
    if (!image) return false;
    if (decodeSong(image->data(), image->size(), song, &error)) return true;
    error = path + ": " + error;
    return false;
}

std::string droppedLine(const std::string& path, const DroppedEvents& dropped, const char* target) {
    if (dropped.empty()) return {};
    return path + ": dropped what " + target + " cannot hold: " + dropped.summary();
}

bool songOfMidi(const std::string& midiPath, const MidiImport& options, const std::string& prefix,
                SongData& song, std::string& report) {
    report.clear();
    std::string error;
    MidiFile midi;
    if (!loadMidiFile(midiPath, midi, &error, kMostEventsReadBack)) {
        if (error.find("more than") != std::string::npos) {
            error += ": a song source of them would be larger than the " +
                     std::to_string(kMaxSongFileSize >> 20) + " MiB the tools read back";
        }
        report = prefix + error + '\n';
        return false;
    }
    SongData patches;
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
    report = formatReport(details, prefix + midiPath + ": ", options.quiet);
    if (!converted) report += prefix + midiPath + ": " + error + '\n';
    return converted;
}

}  // namespace

bool convertMidiToSong(const std::string& midiPath, const MidiImport& options,
                       const std::string& prefix, std::string& source, std::string& report) {
    SongData song;
    if (!songOfMidi(midiPath, options, prefix, song, report)) return false;
    SourceStyle style;
    style.heading =
        "Song source written from " + midiPath + ", with the patches of " +
        (options.patchesPath.empty() ? std::string("the show's song") : options.patchesPath) + ".";
    style.barComments = true;
    std::string text = writeSongSource(song, style);
    if (text.size() > kMaxSongFileSize) {
        report += prefix + midiPath + ": the song source would be " + std::to_string(text.size()) +
                  " bytes, more than the " + std::to_string(kMaxSongFileSize) +
                  " the tools read back; nothing written (drop channels with --channel-map)\n";
        return false;
    }
    source = std::move(text);
    return true;
}

bool midiSongImage(const std::string& midiPath, const MidiImport& options,
                   const std::string& prefix, std::vector<uint8_t>& image, std::string& report) {
    SongData song;
    if (!songOfMidi(midiPath, options, prefix, song, report)) return false;
    std::string error;
    if (!encodeSong(song, image, &error)) {
        report += prefix + midiPath + ": " + error + '\n';
        return false;
    }
    return true;
}

bool convertSongToMidi(const std::string& songPath, std::string& midi, std::string& message) {
    message.clear();
    SongData song;
    if (!loadSongData(songPath, song, message)) return false;
    MidiFile file;
    DroppedEvents dropped;
    if (!midiFromSong(song, file, dropped, &message)) {
        message = songPath + ": " + message;
        return false;
    }
    const std::vector<uint8_t> bytes = writeMidiFile(file);
    midi.assign(bytes.begin(), bytes.end());
    message = droppedLine(songPath, dropped, "a MIDI file");
    return true;
}

}  // namespace velmora
