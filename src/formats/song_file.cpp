// Song files: images are taken as they are once the reader accepts them; text
// files are compiled as song source.
#include "formats/song_file.h"

#include <algorithm>

#include "platform/input_file.h"
#include "formats/song_source.h"
#include "formats/song_text_check.h"
#include "song/song_image.h"

namespace velmora {

std::optional<std::vector<uint8_t>> loadSongFile(const std::string& path, std::string& error,
                                                 std::vector<std::string>* warnings) {
    auto read = readInputFile(path, kMaxSongFileSize, "song file", error);
    if (!read) return std::nullopt;
    return songFromFileBytes(std::move(*read), path, error, warnings);
}

std::optional<std::vector<uint8_t>> readSongFileBytes(const std::string& path, const char* kind,
                                                      std::string& error) {
    return readInputFile(path, kMaxSongFileSize, kind, error);
}

std::optional<std::vector<uint8_t>> songFromFileBytes(std::vector<uint8_t> bytes,
                                                      const std::string& path, std::string& error,
                                                      std::vector<std::string>* warnings) {
    if (bytes.empty()) {
        error = path + ": the file is empty";
        return std::nullopt;
    }
    SongLayout layout;
    std::string imageError;
    if (readSongImage(bytes.data(), bytes.size(), layout, &imageError)) return bytes;
    if (const std::string problem = foreignTextProblem(bytes, path); !problem.empty()) {
        error = path + ": " + problem;
        return std::nullopt;
    }
    // Every image holds NUL bytes (its header alone does); a song source never does.
    if (std::find(bytes.begin(), bytes.end(), uint8_t{0}) != bytes.end()) {
        error = path + ": " + imageError;
        return std::nullopt;
    }
    std::vector<uint8_t> image;
    // Editors that mark their UTF-8 files put the mark before the first line.
    const size_t mark = utf8MarkLength(bytes);
    const std::string text(bytes.begin() + static_cast<std::ptrdiff_t>(mark), bytes.end());
    if (!compileSongSource(text, path, image, &error, warnings)) return std::nullopt;
    return image;
}

}  // namespace velmora
