// PNG output with libpng's simplified writer.
#include "app/png_writer.h"

#include <png.h>

#include <cstring>

namespace velmora {

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* error) {
    const size_t pixelCount = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (width <= 0 || height <= 0 || rgba.size() != pixelCount * 4) {
        if (error) *error = "picture size does not match its pixels";
        return false;
    }
    std::vector<uint8_t> rgb(pixelCount * 3);
    for (size_t i = 0; i < pixelCount; ++i) std::memcpy(&rgb[i * 3], &rgba[i * 4], 3);

    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    // A negative stride makes libpng read the rows bottom-up, which flips GL's order.
    const png_int_32 stride = -static_cast<png_int_32>(width * 3);
    // libpng removes a partly written file itself when it fails.
    if (png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), stride, nullptr) == 0) {
        if (error) *error = image.message[0] != '\0' ? image.message : "libpng failed";
        png_image_free(&image);
        return false;
    }
    return true;
}

}  // namespace velmora
