// A picture read back from GL as the bytes of an 8-bit RGB PNG file: libpng in
// the Linux build, a writer over zlib in the Windows build (the same pixels,
// other bytes).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmora {

// rgba holds width x height RGBA bytes, bottom row first as glReadPixels gives
// them; the PNG has the top row first and no alpha. False with *error when the
// sizes do not match or the encoder fails.
bool encodePng(int width, int height, const std::vector<uint8_t>& rgba, std::vector<uint8_t>* png,
               std::string* error);

}  // namespace velmora
