// The PNG encoder of the Linux build: libpng's simplified writer, encoding in
// memory so that libpng never touches the file system.
#include <png.h>

#include <cstring>

#include "app/capture/png_encoder.h"

namespace velmora {

bool encodePng(int width, int height, const std::vector<uint8_t>& rgba, std::vector<uint8_t>* png,
               std::string* error) {
    const size_t pixelCount = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (width <= 0 || height <= 0 || rgba.size() != pixelCount * 4) {
        *error = "cannot encode the picture: its size does not match its pixels";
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
    // One call into a buffer of libpng's own upper bound for the encoded size:
    // the picture is compressed once. Should the bound ever fall short, the
    // failed call has told the size it needs and a second call gets it.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    for (int attempt = 0; attempt < 2; ++attempt) {
        png->resize(size);
        if (png_image_write_to_memory(&image, png->data(), &size, 0, rgb.data(), stride, nullptr) !=
            0) {
            png->resize(size);
            return true;
        }
        if (size <= png->size()) break;  // an error, not a short buffer
    }
    *error = std::string("cannot encode the picture: ") +
             (image.message[0] != '\0' ? image.message : "libpng failed");
    png_image_free(&image);
    return false;
}

}  // namespace velmora
