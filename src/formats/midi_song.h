// Songs to and from MIDI files. A MIDI file holds the music (notes, programs,
// controllers 1 to 7, pitch bend, tempo map) but no synthesizer patches, so a
// song made from one takes its globals, bank and speech from another song.
// What one side cannot hold is left out and counted, never dropped silently.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "formats/midi_file.h"
#include "formats/midi_maps.h"
#include "formats/midi_report.h"
#include "song/song_data.h"

namespace velmora {

// The song of a MIDI file: the file's time division, tempo map and channel
// events placed by the maps, everything else from patches. Tracks are merged by
// tick (earlier tracks first on one tick); within a stream, records on one tick
// keep the file's order. All notes off (controllers 123-127) and all sound off
// (120) become one note-off for every note-on still held; with the General MIDI
// maps, so do the notes still held at the file's end. Fails only when the
// result exceeds what a song image can hold (a 24-bit gap in a stream, a grid
// too long for the player), with the reason in *error.
bool songFromMidi(const MidiFile& midi, const SongData& patches, const MidiMaps& maps,
                  SongData& song, MidiReport& report, std::string* error);
// The same with everything as it is in the file (MidiMaps::asIs), counting only
// what was left out.
bool songFromMidi(const MidiFile& midi, const SongData& patches, SongData& song,
                  DroppedEvents& dropped, std::string* error);

// A format-1 file: a tempo track ("tempo map"), then one track per channel with
// notes, named "channel N" after the song's channel and playing on MIDI channel
// N + 1, its events in the player's order. Every track ends at the song's length.
// Fails when the time division does not fit a MIDI file.
bool midiFromSong(const SongData& song, MidiFile& midi, DroppedEvents& dropped, std::string* error);

}  // namespace velmora
