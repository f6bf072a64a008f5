// The music side of the per-frame feed: reads the note-time tables of channels
// 4 (drums) and 11 into the values the graveyard passes receive.
#pragma once

#include "music/channel_notes.h"
#include "render/uniform_feed.h"

namespace velmora {

class Music;

// Channel 4's slots 0 and 1 and channel 11's slot 0 and counts, as the tables
// stand. Slots a table lacks answer as empty slots, so a song with fewer notes
// on these channels gives "no event" times and zero counts. The channel 11
// counts point into its table and stay valid until the tables are rebuilt.
dudarud::SyncSource syncSourceOf(const ChannelNotes& channel4, const ChannelNotes& channel11);

// The same from the music's tables (an absent channel gets an empty table).
dudarud::SyncSource syncSourceOf(Music& music);

}  // namespace velmora
