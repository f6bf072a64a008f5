// The show's song image, compiled from data/velmora.song at build time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velmora {

extern const unsigned char kShowSong[];
extern const size_t kShowSongSize;

}  // namespace velmora
