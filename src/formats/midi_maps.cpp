// General MIDI's families and the song tool's map options.
#include "formats/midi_maps.h"

#include <charconv>

namespace velmora {
namespace {

// A General MIDI family's name and the role roleOf gives its eight programs.
struct Family {
    const char* name;
    Role role;
};

// The sixteen families of eight programs each, in program order.
constexpr Family kFamilies[16] = {
    {"piano", Role::Keys},        {"chromatic percussion", Role::Keys},
    {"organ", Role::Keys},        {"guitar", Role::Keys},
    {"bass", Role::Bass},         {"strings", Role::Pad},
    {"ensemble", Role::Pad},      {"brass", Role::Lead},
    {"reed", Role::Lead},         {"pipe", Role::Lead},
    {"synth lead", Role::Lead},   {"synth pad", Role::Pad},
    {"synth effects", Role::Pad}, {"ethnic", Role::Keys},
    {"percussive", Role::Keys},   {"sound effects", Role::Keys},
};

// The one number syntax of every map option: decimal digits only (no sign, space
// or base prefix), within low..high.
bool number(std::string_view text, int low, int high, int& value) {
    // At most three digits, so from_chars cannot overflow and its result needs no check; leading
    // zeros pass, so "007" is 7.
    if (text.empty() || text.size() > 3) return false;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value >= low && value <= high;
}

// "A" or "A-B" within low..high.
bool range(std::string_view text, int low, int high, int& first, int& last) {
    // Split at the first dash: "-5" fails on its empty left side, "1-2-3" on its right side "2-3",
    // and "5-3" on first <= last.
    const size_t dash = text.find('-');
    if (dash == std::string_view::npos) {
        if (!number(text, low, high, first)) return false;
        last = first;
        return true;
    }
    return number(text.substr(0, dash), low, high, first) &&
           number(text.substr(dash + 1), low, high, last) && first <= last;
}

struct MapRules {
    const char* option;
    const char* from;  // what FROM names, for messages
    int fromLow, fromHigh;
    // Channels 1..16 land at 0..15, programs and notes at themselves, so 128 slots cover each
    // option.
    int fromOffset;  // subtracted to index the map
    int toLow, toHigh;
    bool dropAllowed;
};

// Entries are comma-separated FROM=TO, FROM a value or a range; each entry is written into map
// after its own checks, so a later failing entry leaves the earlier ones written.
bool parseEntries(std::string_view text, const MapRules& rules, int* map, std::string& error) {
    if (text.empty()) {
        error = std::string(rules.option) + ": an empty map";
        return false;
    }
    // The entry that set each FROM, so that a second one is refused by name.
    std::array<std::string_view, 128> setBy{};
    // A trailing or doubled comma yields an empty entry and is refused: "1=2," fails on its second
    // entry.
    for (bool more = true; more;) {
        const size_t comma = text.find(',');
        const std::string_view entry = text.substr(0, comma);
        more = comma != std::string_view::npos;
        text = more ? text.substr(comma + 1) : std::string_view{};
        if (entry.empty()) {
            error = std::string(rules.option) + ": an empty entry (a comma too many)";
            return false;
        }
        const size_t equals = entry.find('=');
        int first = 0;
        int last = 0;
        int to = 0;
        const auto bad = [&](const std::string& why) {
            error = std::string(rules.option) + ": \"" + std::string(entry) + "\": " + why;
            return false;
        };
        if (equals == std::string_view::npos) return bad("expected FROM=TO");
        if (!range(entry.substr(0, equals), rules.fromLow, rules.fromHigh, first, last)) {
            return bad(std::string(rules.from) + " must be " + std::to_string(rules.fromLow) +
                       " to " + std::to_string(rules.fromHigh) + " (or a range A-B)");
        }
        const std::string_view target = entry.substr(equals + 1);
        if (rules.dropAllowed && target == "drop") {
            to = kMapDrop;
        } else if (!number(target, rules.toLow, rules.toHigh, to)) {
            return bad("the target must be " + std::to_string(rules.toLow) + " to " +
                       std::to_string(rules.toHigh) + (rules.dropAllowed ? " or \"drop\"" : ""));
        }
        // Every FROM of the entry is checked before any is written, so in "1-4=0,3=2" the second
        // entry is refused, naming channel 3 and "1-4=0"; setBy views into text and is valid only
        // during this call.
        for (int i = first; i <= last; ++i) {
            std::string_view& before = setBy[static_cast<size_t>(i - rules.fromOffset)];
            if (!before.empty()) {
                return bad(std::string(rules.from) + " " + std::to_string(i) +
                           " is mapped already, by \"" + std::string(before) + "\"");
            }
            before = entry;
        }
        for (int i = first; i <= last; ++i) map[i - rules.fromOffset] = to;
    }
    return true;
}

}  // namespace

const char* roleName(Role role) {
    switch (role) {
        case Role::Keys:
            return "keys";
        case Role::Bass:
            return "bass";
        case Role::Pad:
            return "pad";
        case Role::Lead:
            return "lead";
    }
    // Reached only for a value outside the four enumerators.
    return "keys";
}

const char* generalMidiFamily(uint8_t program) {
    // & 0x7F folds to 0..127 and / 8 picks the family: program 33 gives family 4, bass.
    return kFamilies[(program & 0x7F) / 8].name;
}
Role roleOf(uint8_t program) {
    return kFamilies[(program & 0x7F) / 8].role;
}

// Every channel and program keeps its default until a map entry sets it; every drum note is
// dropped except the five set below.
MidiMaps::MidiMaps() {
    channels.fill(kMapDefault);
    programs.fill(kMapDefault);
    drumNotes.fill(kMapDrop);
    // Kicks to the kit's kick, snares (and the clap between them) to its snare.
    drumNotes[35] = drumNotes[36] = kKitKick;
    drumNotes[38] = drumNotes[39] = drumNotes[40] = kKitSnare;
}

// Differs from a default MidiMaps only in speech on and drum mapping off.
MidiMaps MidiMaps::asIs() {
    MidiMaps maps;
    maps.speech = true;
    maps.drums = false;
    return maps;
}

MidiMaps MidiMaps::generalMidiFile() {
    MidiMaps maps;
    maps.generalMidi = true;
    return maps;
}

// Channels are given as 1..16 and map to 0..15 or to drop, so "10=drop" sets slot 9 to kMapDrop.
bool parseChannelMap(std::string_view text, MidiMaps& maps, std::string& error) {
    return parseEntries(text, {"--channel-map", "a MIDI channel", 1, 16, 1, 0, 15, true},
                        maps.channels.data(), error);
}

bool parseProgramMap(std::string_view text, MidiMaps& maps, std::string& error) {
    // Programs map only to programs; drop is refused here.
    return parseEntries(text, {"--program-map", "a General MIDI program", 0, 127, 0, 0, 127, false},
                        maps.programs.data(), error);
}

// "off" only turns drum mapping off and keeps the note table; "none" drops every note; other
// entries change the defaults, so notes 35 and 36 stay the kick unless remapped.
bool parseDrumMap(std::string_view text, MidiMaps& maps, std::string& error) {
    if (text == "off") {
        maps.drums = false;
        return true;
    }
    maps.drums = true;
    if (text == "none") {
        maps.drumNotes.fill(kMapDrop);
        return true;
    }
    // After "none," the entries apply to an emptied table: "none,36=36" keeps only note 36, mapped
    // to 36.
    if (text.substr(0, 5) == "none,") {
        maps.drumNotes.fill(kMapDrop);
        text.remove_prefix(5);
    }
    return parseEntries(text, {"--drum-map", "a drum note", 0, 127, 0, 0, 127, true},
                        maps.drumNotes.data(), error);
}

bool parseDrumProgram(std::string_view text, MidiMaps& maps, std::string& error) {
    int program = 0;
    // The same digits-only syntax as the maps.
    if (!number(text, 0, 127, program)) {
        error = "--drum-program: \"" + std::string(text) + "\": the kit's program must be 0 to 127";
        return false;
    }
    maps.drumProgram = static_cast<uint8_t>(program);
    return true;
}

}  // namespace velmora
