// The PNG encoder of the Windows build, which has no libpng: the chunks written
// here and the image data deflated by zlib. 8-bit RGB, no interlace, every row
// with filter 0 (none), which any PNG reader decodes to the same pixels.
#include <zlib.h>

#include <cstring>

#include "app/capture/png_encoder.h"

namespace velmora {

namespace {

void put32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

// Length, type, data and the CRC of type and data.
void putChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    put32(out, static_cast<uint32_t>(data.size()));
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc =
        crc32(crc32(0L, Z_NULL, 0), out.data() + typeAt, static_cast<uInt>(out.size() - typeAt));
    put32(out, static_cast<uint32_t>(crc));
}

}  // namespace

bool encodePng(int width, int height, const std::vector<uint8_t>& rgba, std::vector<uint8_t>* png,
               std::string* error) {
    const size_t pixelCount = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (width <= 0 || height <= 0 || rgba.size() != pixelCount * 4) {
        *error = "cannot encode the picture: its size does not match its pixels";
        return false;
    }
    // Rows top first (GL gives them bottom first), each after its filter byte.
    const size_t rowBytes = static_cast<size_t>(width) * 3 + 1;
    std::vector<uint8_t> raw(rowBytes * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        const uint8_t* from = &rgba[static_cast<size_t>(height - 1 - y) * width * 4];
        uint8_t* to = &raw[static_cast<size_t>(y) * rowBytes];
        *to++ = 0;
        for (int x = 0; x < width; ++x, from += 4, to += 3) std::memcpy(to, from, 3);
    }
    uLongf deflatedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> deflated(deflatedSize);
    if (compress2(deflated.data(), &deflatedSize, raw.data(), static_cast<uLong>(raw.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK) {
        *error = "cannot encode the picture: zlib failed";
        return false;
    }
    deflated.resize(deflatedSize);

    static const uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    png->assign(std::begin(kSignature), std::end(kSignature));
    std::vector<uint8_t> header;
    put32(header, static_cast<uint32_t>(width));
    put32(header, static_cast<uint32_t>(height));
    // 8 bits per channel, colour type 2 (RGB), deflate, adaptive filtering, no interlace.
    header.insert(header.end(), {8, 2, 0, 0, 0});
    putChunk(*png, "IHDR", header);
    putChunk(*png, "IDAT", deflated);
    putChunk(*png, "IEND", {});
    return true;
}

}  // namespace velmora
