// Songs from outside the program: a file holding a song image or a song source.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

// Reads path and returns a checked song image: the file's bytes when they are a
// valid image, otherwise (for a text file) the image compiled from it as song
// source. Nothing, and a message saying why, when the file cannot be read or is
// neither.
std::optional<std::vector<uint8_t>> loadSongFile(const std::string& path, std::string& error);

}  // namespace velmora
