// The show's song as its source text (data/velmora.song), compiled in: MIDI files
// brought into the show take its globals, patches and speech unless told otherwise.
#pragma once

namespace velmora {

extern const char kShowSongSource[];

}  // namespace velmora
