#include "formats/midi_conversion.h"

#include "formats/midi_file.h"
#include "formats/midi_song.h"
#include "formats/show_song_source.h"
#include "formats/song_file.h"
#include "formats/song_source.h"

namespace velmora {
namespace {

bool loadSongData(const std::string& path, SongData& song, std::string& error) {
    const auto image = loadSongFile(path, error);
    if (!image) return false;
    if (decodeSong(image->data(), image->size(), song, &error)) return true;
    error = path + ": " + error;
    return false;
}

std::string droppedLine(const std::string& path, const DroppedEvents& dropped,
                        const char* target) {
    if (dropped.empty()) return {};
    return path + ": dropped what " + target + " cannot hold: " + dropped.summary();
}

}  // namespace

bool convertMidiToSong(const std::string& midiPath, const std::string& patchesPath,
                       std::string& source, std::string& message) {
    message.clear();
    MidiFile midi;
    if (!loadMidiFile(midiPath, midi, &message)) return false;
    SongData patches;
    if (patchesPath.empty()) {
        if (!parseSongSource(kShowSongSource, "the show's song", patches, &message)) return false;
    } else if (!loadSongData(patchesPath, patches, message)) {
        return false;
    }
    SongData song;
    DroppedEvents dropped;
    if (!songFromMidi(midi, patches, song, dropped, &message)) {
        message = midiPath + ": " + message;
        return false;
    }
    SourceStyle style;
    style.heading = "Song source written from " + midiPath + ", with the patches of " +
                    (patchesPath.empty() ? std::string("the show's song") : patchesPath) + ".";
    style.barComments = true;
    source = writeSongSource(song, style);
    message = droppedLine(midiPath, dropped, "a song");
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
