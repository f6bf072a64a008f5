// Song choice for the modes that play music.
#include "app/song_choice.h"

#include "music/show_song.h"
#include "formats/song_file.h"

namespace velmora {

std::optional<std::vector<uint8_t>> chooseSong(const Options& options, std::string& error) {
    if (options.songPath) return loadSongFile(*options.songPath, error);
    return std::vector<uint8_t>(kShowSong, kShowSong + kShowSongSize);
}

}  // namespace velmora
