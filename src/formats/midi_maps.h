// How the channels, programs and drum notes of a MIDI file become the song's.
// A file written from one of our songs is read as it is; a General MIDI file
// gets maps: its drum channel feeds the kit on song channel 4 (the notes that
// drive the graveyard's beams), its programs choose a patch by instrument family,
// and its channel 16 plays elsewhere unless speech is asked for.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

inline constexpr int kMidiChannels = 16;
inline constexpr int kMidiDrumChannel = 9;  // "channel 10" to a musician
inline constexpr int kSongKitChannel = 4;
inline constexpr int kSongSpeechChannel = 15;
inline constexpr uint8_t kKitKick = 36;
inline constexpr uint8_t kKitSnare = 37;

// Map entries: a value, or one of these.
inline constexpr int kMapDefault = -2;  // not given: the default rule decides
inline constexpr int kMapDrop = -1;     // left out

// What a bank patch is for, by the parts of the General MIDI range it plays.
enum class Role : uint8_t { Keys, Bass, Pad, Lead };
inline constexpr int kRoleCount = 4;
const char* roleName(Role role);

// The instrument family of a General MIDI program (0..127) and the role it plays.
const char* generalMidiFamily(uint8_t program);
Role roleOf(uint8_t program);

struct MidiMaps {
    // false: everything as the file has it (MIDI channel n on song channel n - 1,
    // programs as they are, channel 16 speaking): the form --to-midi writes.
    // true: a General MIDI file, with the default rules below.
    bool generalMidi = false;
    // With generalMidi: a file that --to-midi wrote (its tracks named "tempo map"
    // and "channel N") is still read as written, unless this is false.
    bool ownFilesAsWritten = true;

    // Song channel by MIDI channel (index 0 is MIDI channel 1), kMapDrop or
    // kMapDefault. By default MIDI channel n plays song channel n - 1, except that
    // the drum channel takes the kit's channel 4 and channel 16 does not speak:
    // a channel whose place is taken moves to the lowest free one.
    std::array<int, kMidiChannels> channels;
    // Channel 16 may play the speech channel (always so when not generalMidi).
    bool speech = false;

    // Bank program by General MIDI program, or kMapDefault (by family: keys,
    // bass, pad, lead are programs 0, 1, 2, 3 when the bank has them as plain
    // instruments, otherwise its first plain program).
    std::array<int, 128> programs;

    // The drum channel's notes: kit note by note, or kMapDrop. Off: channel 10 is
    // an ordinary channel.
    bool drums = true;
    std::array<int, 128> drumNotes;
    // The kit's program; by default the program the patch song plays on its channel 4.
    std::optional<uint8_t> drumProgram;

    MidiMaps();
    static MidiMaps asIs();
    static MidiMaps generalMidiFile();
};

// Option texts, as the song tool takes them. Each is a comma-separated list of
// FROM=TO entries (FROM may be a range A-B); they change the maps given. Numbers
// are decimal digits alone; an empty text or entry, and a FROM named by two
// entries, are refused. On a bad text: false, and error says which entry and why.
//   channel map: MIDI channel 1..16 = song channel 0..15 or "drop"
//   program map: General MIDI program 0..127 = bank program 0..127
//   drum map:    drum note 0..127 = kit note 0..127 or "drop"; "off" alone
//                plays channel 10 as an ordinary channel, "none" drops every note
//                the list does not name
bool parseChannelMap(std::string_view text, MidiMaps& maps, std::string& error);
bool parseProgramMap(std::string_view text, MidiMaps& maps, std::string& error);
bool parseDrumMap(std::string_view text, MidiMaps& maps, std::string& error);
// The kit's program, 0..127, in the maps' number syntax.
bool parseDrumProgram(std::string_view text, MidiMaps& maps, std::string& error);

}  // namespace velmora
