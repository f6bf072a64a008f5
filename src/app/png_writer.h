// Writes a picture read back from GL as an 8-bit RGB PNG file (through libpng).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmora {

// rgba holds width x height RGBA bytes, bottom row first as glReadPixels gives
// them; the file gets the top row first and no alpha (the window shows none).
// On failure returns false, says why in *error and leaves no file behind.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* error);

}  // namespace velmora
