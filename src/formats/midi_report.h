// What a MIDI file became: per MIDI channel its notes, the song channel and
// patches it plays and why, the notes it left hanging and what was left out; for
// the whole file what was dropped and what carried nothing to hear.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "formats/midi_maps.h"

namespace velmora {

// Counts of what a conversion left out, by kind ("SysEx messages", ...).
class DroppedEvents {
public:
    void add(const std::string& kind, uint64_t count = 1);
    bool empty() const { return counts_.empty(); }
    uint64_t count(const std::string& kind) const;
    // One line: "3 SysEx messages, 12 controller 10 events" (kinds in name order).
    std::string summary() const;

private:
    std::map<std::string, uint64_t> counts_;
};

struct ProgramChoice {
    int program = 0;      // the bank's
    std::string reason;   // "piano: keys", "as in the file", "by --program-map"
    std::string problem;  // why the choice was not taken, when it was not
    uint64_t uses = 0;    // program changes (or the implied program 0) that chose it
    bool operator==(const ProgramChoice&) const = default;
};

struct MidiChannelReport {
    uint64_t notes = 0;  // note-ons in the file
    int songChannel = kMapDrop;
    std::string placement;                      // why it plays there (or is left out)
    bool drums = false;                         // its notes went through the drum map
    std::map<int, ProgramChoice> programs;      // by the file's program (-1: the kit)
    std::map<uint8_t, uint64_t> kitNotes;       // drum notes played, by the file's note
    std::map<uint8_t, uint64_t> unmappedDrums;  // drum notes left out, by note
    uint64_t hanging = 0;                       // note-ons without their note-off
    uint64_t bends = 0;                         // pitch bends kept, which nothing plays
    DroppedEvents dropped;
};

struct MidiReport {
    uint16_t format = 1;
    size_t tracks = 0;
    uint32_t ticksPerQuarter = 0;
    bool generalMidi = false;
    bool ownFile = false;       // written by --to-midi, so read as written
    bool hangingEnded = false;  // hanging notes were ended at the song's end
    uint32_t lengthTicks = 0;
    std::array<MidiChannelReport, kMidiChannels> channels;
    std::array<int, 128> drumNotes{};   // the drum map used
    DroppedEvents dropped;              // everything left out that could be heard or timed
    DroppedEvents notKept;              // names, texts, markers: nothing to hear
    std::vector<std::string> warnings;  // about the bank or the maps
};

// The report as lines for stderr, each starting with `prefix`. Quiet keeps only
// the lines that start with "warning:" (hanging notes, drops, moved or silent
// channels, bank problems).
std::string formatReport(const MidiReport& report, const std::string& prefix, bool quiet);

}  // namespace velmora
