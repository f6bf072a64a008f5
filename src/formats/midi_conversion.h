// The song tool's MIDI conversions, file to file contents.
#pragma once

#include <string>

namespace velmora {

// The song source for the MIDI file at midiPath, with globals, patches and speech
// from the song at patchesPath (a source or an image; the show's song when
// empty). On success `message` is empty or the one line that says what the song
// format could not hold; on failure it says why.
bool convertMidiToSong(const std::string& midiPath, const std::string& patchesPath,
                       std::string& source, std::string& message);

// The bytes of a format-1 MIDI file for the song (source or image) at songPath;
// `message` as above.
bool convertSongToMidi(const std::string& songPath, std::string& midi, std::string& message);

}  // namespace velmora
