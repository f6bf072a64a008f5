// PNG files: the picture encoded in memory, then written through the output
// file, which checks the room and commits only a complete file.
#include "app/capture/png_writer.h"

#include "app/capture/png_encoder.h"

namespace velmora {

bool writePng(OutputFile& out, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* error) {
    std::vector<uint8_t> png;
    const bool written = encodePng(width, height, rgba, &png, error) &&
                         out.ensureRoom(png.size(), error) &&
                         out.write(png.data(), png.size(), error) && out.commit(error);
    if (!written) out.discard();
    return written;
}

}  // namespace velmora
