// The song tool modes' work, apart from the command line: the note events of a
// silent run, as the picture's sync sees them, and their CSV form.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "music/song_player.h"

namespace velmora {

// Plays the image silently from time 0 to its end (milliseconds) and returns every
// note the player sent. Empty, with a message, if the image does not load.
std::vector<NoteEvent> silentNoteEvents(const std::vector<uint8_t>& image, std::string* error);

// "channel,note,velocity,time_ms" and one line per event.
void writeNoteEventsCsv(const std::vector<NoteEvent>& events, std::FILE* out);

}  // namespace velmora
