// Song choice for the modes that play music.
#include "app/songs/song_choice.h"

#include <cstdio>

#include "formats/midi_conversion.h"
#include "song/show_song.h"

namespace velmora {

std::optional<std::vector<uint8_t>> loadSongArgument(const Options& options, std::string& error) {
    MidiImport import;
    import.patchesPath = options.patchesPath.value_or("");
    import.quiet = true;  // the song tool prints the whole report
    std::string report;
    auto song =
        loadSongOrMidiFile(options.songPath.value_or(""), import, "velmora: ", report, error);
    std::fputs(report.c_str(), stderr);
    return song;
}

std::optional<std::vector<uint8_t>> chooseSong(const Options& options, std::string& error) {
    if (options.songPath) return loadSongArgument(options, error);
    return std::vector<uint8_t>(kShowSong, kShowSong + kShowSongSize);
}

}  // namespace velmora
