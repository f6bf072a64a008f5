// The song tool's MIDI conversions, file to file contents, and the show's MIDI
// preview (a MIDI file played as a song, converted in memory).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/midi_maps.h"

namespace velmora {

struct MidiImport {
    // Globals, patches and speech come from this song (a source or an image);
    // from the show's song when empty.
    std::string patchesPath;
    MidiMaps maps = MidiMaps::generalMidiFile();
    bool quiet = false;  // the report keeps only its warnings
    bool image = false;  // convertMidiToSong writes the song image, not its source
};

// The song source (or, with options.image, the song image) for the MIDI file at
// midiPath. `report` gets the conversion's report, one line per entry, each
// beginning with `prefix` and the file's name; on failure it says why. A result
// larger than the tools read back is refused before anything is written, and a
// file with more events than a source could hold before they are all read.
bool convertMidiToSong(const std::string& midiPath, const MidiImport& options,
                       const std::string& prefix, std::string& source, std::string& report);

// The song at path for playing: a song image, a song source, or a Standard MIDI
// File converted in memory as convertMidiToSong would (the same events). On
// success `report` holds the conversion's report for a MIDI file (lines
// beginning with `prefix`), empty for a song; on failure error says why, naming
// the formats a song may have when the file is none of them.
std::optional<std::vector<uint8_t>> loadSongOrMidiFile(const std::string& path,
                                                       const MidiImport& options,
                                                       const std::string& prefix,
                                                       std::string& report, std::string& error);

// The bytes of a format-1 MIDI file for the song (source or image) at songPath;
// `message` is empty or the one line that says what the MIDI file could not hold.
bool convertSongToMidi(const std::string& songPath, std::string& midi, std::string& message);

}  // namespace velmora
