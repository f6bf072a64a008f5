// The conversion report's text.
#include "formats/midi_report.h"

#include <algorithm>

namespace velmora {
namespace {

// Turns the zero-based index into the one-based number a musician uses; for example, 9 gives "MIDI
// 10".
std::string channelName(int m) {
    return "MIDI " + std::to_string(m + 1);
}

// Only exactly 1 takes the singular; 0 takes the plural, as in "0 notes".
std::string count(uint64_t n, const std::string& one, const std::string& many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// "42 x100, 46 x20" (the most frequent first, at most `limit` of them).
std::string noteCounts(const std::map<uint8_t, uint64_t>& counts, size_t limit) {
    // Pairs are sorted by count alone, and the sort is stable, so equal counts keep the map's
    // ascending note order. For example, {38:100, 42:100, 46:20} gives "38 x100, 42 x100, 46 x20".
    std::vector<std::pair<uint64_t, uint8_t>> byCount;
    for (const auto& [note, count] : counts) byCount.push_back({count, note});
    std::stable_sort(byCount.begin(), byCount.end(),
                     [](const auto& x, const auto& y) { return x.first > y.first; });
    std::string text;
    for (size_t i = 0; i < byCount.size() && i < limit; ++i) {
        if (!text.empty()) text += ", ";
        text += std::to_string(byCount[i].second) + " x" + std::to_string(byCount[i].first);
    }
    // Marks that notes beyond the limit were left out of the text.
    if (byCount.size() > limit) text += ", ...";
    return text;
}

uint64_t total(const std::map<uint8_t, uint64_t>& counts) {
    uint64_t sum = 0;
    for (const auto& entry : counts) sum += entry.second;
    return sum;
}

}  // namespace

void DroppedEvents::add(const std::string& kind, uint64_t count) {
    // A kind seen for the first time starts from 0.
    counts_[kind] += count;
}

uint64_t DroppedEvents::count(const std::string& kind) const {
    const auto it = counts_.find(kind);
    return it == counts_.end() ? 0 : it->second;
}

std::string DroppedEvents::summary() const {
    std::string line;
    // Map order, so the kinds appear alphabetically by name.
    for (const auto& [kind, count] : counts_) {
        if (!line.empty()) line += ", ";
        line += std::to_string(count) + " " + kind;
    }
    return line;
}

std::string formatReport(const MidiReport& report, const std::string& prefix, bool quiet) {
    std::string out;
    // When quiet is set, info lines are skipped. Warnings are always written.
    const auto info = [&](const std::string& line) {
        if (!quiet) out += prefix + line + '\n';
    };
    const auto warn = [&](const std::string& line) { out += prefix + "warning: " + line + '\n'; };

    info("format " + std::to_string(report.format) + ", " + std::to_string(report.tracks) +
         (report.tracks == 1 ? " track, " : " tracks, ") + std::to_string(report.ticksPerQuarter) +
         " ticks per quarter, " +
         (report.generalMidi ? "read as a General MIDI file (--as-is reads it as written)"
          : report.ownFile   ? "written by velmora-songc --to-midi, so read as written "
                               "(--general-midi reads it with the maps)"
                             : "read as written"));
    for (int m = 0; m < kMidiChannels; ++m) {
        const MidiChannelReport& c = report.channels[m];
        // A channel with no note-ons is not reported, even if it had other events; the file-wide
        // drop counts still cover them.
        if (c.notes == 0) continue;
        const std::string name = channelName(m);
        std::string line =
            name + ": " +
            count(c.notes, c.drums ? "drum note" : "note", c.drums ? "drum notes" : "notes");
        // A negative song channel means the channel was left out. Its one warning ends the
        // channel's lines, so its hanging notes and drops are not listed here.
        if (c.songChannel < 0) {
            warn(line + " left out (" + c.placement + ")");
            continue;
        }
        line += " -> song channel " + std::to_string(c.songChannel) + " (" + c.placement + ")";
        std::string programs;
        for (const auto& [from, choice] : c.programs) {
            if (!programs.empty()) programs += "; ";
            // Key -1 is the kit entry that plan adds for the drum channel.
            programs += from < 0 ? std::string("kit")
                                 : "program " + std::to_string(from) +
                                       (choice.uses > 1 ? " (x" + std::to_string(choice.uses) + ")"
                                                        : std::string());
            programs += " -> patch " + std::to_string(choice.program) + " (" + choice.reason + ")";
        }
        if (!programs.empty()) line += ", " + programs;
        if (c.drums && !c.kitNotes.empty()) {
            std::string played;
            for (const auto& [note, times] : c.kitNotes) {
                if (!played.empty()) played += ", ";
                // Shows the file's note, the kit note the drum map gave it, and how often it
                // played.
                played += std::to_string(note) + " as " + std::to_string(report.drumNotes[note]) +
                          " x" + std::to_string(times);
            }
            line += "; " + played;
        }
        info(line);
        if (!c.unmappedDrums.empty()) {
            warn(name + ": " + count(total(c.unmappedDrums), "drum note", "drum notes") +
                 " without a kit note left out (" + noteCounts(c.unmappedDrums, 8) +
                 "); --drum-map NOTE=36 or NOTE=37 plays them");
        }
        if (c.hanging > 0) {
            warn(name + ": " + count(c.hanging, "note", "notes") + " left hanging (no note-off)" +
                 (report.hangingEnded
                      ? ", ended at the song's end, tick " + std::to_string(report.lengthTicks)
                      : std::string()));
        }
        if (!c.dropped.empty()) warn(name + ": left out: " + c.dropped.summary());
        if (c.bends > 0) {
            warn(name + ": " + count(c.bends, "pitch bend", "pitch bends") +
                 " kept as bend lines, which the synthesizer does not play (the notes keep "
                 "their pitch)");
        }
        // A second pass over the same choices, so problem warnings come after the channel's other
        // lines.
        for (const auto& [from, choice] : c.programs) {
            if (choice.problem.empty()) continue;
            warn(name + ": program " + std::to_string(from) + " plays patch " +
                 std::to_string(choice.program) + ": " + choice.problem +
                 " (--patches or --program-map choose another)");
        }
    }
    for (const std::string& w : report.warnings) warn(w);
    if (!report.dropped.empty()) {
        warn("dropped what a song cannot hold: " + report.dropped.summary());
    }
    if (!report.notKept.empty()) info("not kept, nothing to hear: " + report.notKept.summary());
    return out;
}

}  // namespace velmora
