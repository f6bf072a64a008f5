// Song files: images are taken as they are once the reader accepts them; text
// files are compiled as song source.
#include "formats/song_file.h"

#include <algorithm>

#include "platform/input_file.h"
#include "formats/song_source.h"
#include "music/song_image.h"

namespace velmora {

std::optional<std::vector<uint8_t>> loadSongFile(const std::string& path, std::string& error) {
    auto read = readInputFile(path, kMaxSongFileSize, "song file", error);
    if (!read) return std::nullopt;
    const std::vector<uint8_t>& bytes = *read;
    if (bytes.empty()) {
        error = path + ": the file is empty";
        return std::nullopt;
    }
    SongLayout layout;
    std::string imageError;
    if (readSongImage(bytes.data(), bytes.size(), layout, &imageError)) return read;
    // Every image holds NUL bytes (its header alone does); a song source never does.
    if (std::find(bytes.begin(), bytes.end(), uint8_t{0}) != bytes.end()) {
        error = path + ": " + imageError;
        return std::nullopt;
    }
    std::vector<uint8_t> image;
    const std::string text(bytes.begin(), bytes.end());
    if (!compileSongSource(text, path, image, &error)) return std::nullopt;
    return image;
}

}  // namespace velmora
