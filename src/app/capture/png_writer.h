// Writes a picture read back from GL as an 8-bit RGB PNG file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/output_file.h"

namespace velmora {

// rgba holds width x height RGBA bytes, bottom row first as glReadPixels gives
// them; the file gets the top row first and no alpha (the window shows none).
// The picture is encoded in memory, checked against the free space, written to
// `out` and committed. On failure returns false, says why in *error, and the
// output is discarded (the previous file at its target stays as it was).
bool writePng(OutputFile& out, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* error);

}  // namespace velmora
