// The name tables: one name per patch byte, global byte and modulation source.
#include "formats/song_names.h"

#include <algorithm>
#include <array>

namespace velmora {
namespace {

// A name's position in this table is the patch byte it sets, and patchParamName and
// patchParamIndex map between the two by position alone, so reordering names changes which byte a
// source line sets. The array's size is kPatchParamCount, so a list with more names than that
// fails to compile.
constexpr std::array<std::string_view, kPatchParamCount> kPatchNames = {
    "pan",
    "transpose",
    "osc1_waveform",
    "osc1_flags",
    "osc1_coarse",
    "osc1_fine",
    "osc1_width",
    "osc1_level",
    "osc2_waveform",
    "osc2_flags",
    "osc2_coarse",
    "osc2_fine",
    "osc2_width",
    "osc2_level",
    "osc3_waveform",
    "osc3_flags",
    "osc3_coarse",
    "osc3_fine",
    "osc3_width",
    "osc3_level",
    "filter1_mode",
    "filter1_cutoff",
    "filter1_resonance",
    "filter2_mode",
    "filter2_cutoff",
    "filter2_resonance",
    "filter_routing",
    "filter_balance",
    "shaper_type",
    "shaper_drive",
    "shaper_amount",
    "shaper_extra",
    "amp_env_attack",
    "amp_env_decay",
    "amp_env_sustain",
    "amp_env_sustain_slope",
    "amp_env_release",
    "amp_env_gain",
    "mod_env_attack",
    "mod_env_decay",
    "mod_env_sustain",
    "mod_env_sustain_slope",
    "mod_env_release",
    "mod_env_gain",
    "lfo1_waveform",
    "lfo1_key_sync",
    "lfo1_one_shot",
    "lfo1_rate",
    "lfo1_start_phase",
    "lfo1_polarity",
    "lfo1_amount",
    "lfo2_waveform",
    "lfo2_key_sync",
    "lfo2_one_shot",
    "lfo2_rate",
    "lfo2_start_phase",
    "lfo2_polarity",
    "lfo2_amount",
    "restart_mode",
    "output_level",
    "aux1_return",
    "aux2_return",
    "aux1_send",
    "aux2_send",
    "reverb_send",
    "delay_send",
    "effect_order",
    "bass_shelf",
    "channel_shaper_type",
    "channel_shaper_drive",
    "channel_shaper_amount",
    "channel_shaper_extra",
    "delay_wet",
    "delay_feedback",
    "delay_time_left",
    "delay_time_right",
    "delay_mod_rate",
    "delay_mod_depth",
    "delay_mod_phase",
    "compressor_mode",
    "compressor_stereo",
    "compressor_auto_makeup",
    "compressor_lookahead",
    "compressor_threshold",
    "compressor_ratio",
    "compressor_attack",
    "compressor_release",
    "compressor_output_gain",
    "polyphony",
};

// Indexed by global byte in the same way. Some names (delay_wet, compressor_mode and the rest of
// the delay and compressor group) are in both tables, so one word sets a global byte in the
// globals section and a patch byte in a patch section.
constexpr std::array<std::string_view, kGlobalParamCount> kGlobalNames = {
    "reverb_decay",
    "reverb_damping",
    "reverb_high_pass",
    "reverb_input_gain",
    "delay_wet",
    "delay_feedback",
    "delay_time_left",
    "delay_time_right",
    "delay_mod_rate",
    "delay_mod_depth",
    "delay_mod_phase",
    "master_high_pass",
    "master_low_pass",
    "compressor_mode",
    "compressor_stereo",
    "compressor_auto_makeup",
    "compressor_lookahead",
    "compressor_threshold",
    "compressor_ratio",
    "compressor_attack",
    "compressor_release",
    "compressor_output_gain",
};

// Indexed by modulation source number, so the 13 names cover sources 0..12 and any higher source
// has no name.
constexpr std::array<std::string_view, 13> kSourceNames = {
    "velocity",     "controller_1", "controller_2", "controller_3", "controller_4",
    "controller_5", "controller_6", "controller_7", "amp_env",      "mod_env",
    "lfo1",         "lfo2",         "key_tracking",
};

// Linear search that returns the position of the first equal name, or nothing; with tables this
// short no map is kept.
template <size_t N>
std::optional<int> find(const std::array<std::string_view, N>& names, std::string_view name) {
    for (size_t i = 0; i < N; ++i) {
        if (names[i] == name) return static_cast<int>(i);
    }
    return std::nullopt;
}

}  // namespace

// A negative or too large index gives an empty view rather than failing, so callers can test the
// result for emptiness.
std::string_view patchParamName(int index) {
    return index >= 0 && index < kPatchParamCount ? kPatchNames[index] : std::string_view{};
}
std::optional<int> patchParamIndex(std::string_view name) {
    return find(kPatchNames, name);
}

std::string_view globalParamName(int index) {
    return index >= 0 && index < kGlobalParamCount ? kGlobalNames[index] : std::string_view{};
}
std::optional<int> globalParamIndex(std::string_view name) {
    return find(kGlobalNames, name);
}

// A source past the table comes back as decimal text, for example 20 as "20". modSourceIndex does
// not accept that text, but the parser's route statement reads a word that starts with a digit as
// a number.
std::string modSourceName(uint8_t source) {
    return source < kSourceNames.size() ? std::string(kSourceNames[source])
                                        : std::to_string(source);
}
std::optional<uint8_t> modSourceIndex(std::string_view name) {
    // The position fits a byte because the table holds 13 names.
    const auto index = find(kSourceNames, name);
    if (!index) return std::nullopt;
    return static_cast<uint8_t>(*index);
}

// The views refer to the tables' string literals, so they stay valid after the returned vector is
// gone.
std::vector<std::string_view> patchParamNames() {
    return {kPatchNames.begin(), kPatchNames.end()};
}
std::vector<std::string_view> globalParamNames() {
    return {kGlobalNames.begin(), kGlobalNames.end()};
}
std::vector<std::string_view> modSourceNames() {
    return {kSourceNames.begin(), kSourceNames.end()};
}

namespace {

// Edits (insert, delete, replace a letter) that turn a into b.
size_t editDistance(std::string_view a, std::string_view b) {
    // Levenshtein distance kept in one row: after outer step i, row[j] is the distance between the
    // first i letters of a and the first j letters of b. For example, "cutof" against "cutoff"
    // gives 1.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        // diagonal holds the previous row's value at j-1, which row[j-1] no longer holds once it
        // has been overwritten for this row.
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            // The three choices are deleting a letter of a, inserting a letter of b, or keeping or
            // replacing a letter; equal letters add nothing.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// Every part of `unknown` between underscores (of three letters or more, or
// all of it) is part of `name`: "cutoff" in "filter1_cutoff", "amp" and "gain"
// in "amp_env_gain".
bool holdsEveryPart(std::string_view name, std::string_view unknown) {
    size_t parts = 0;
    size_t start = 0;
    // The test is <= rather than < so that the part after the last underscore (or the whole word,
    // when it has none) is still read; start moves past the end once it is read, which ends the
    // loop.
    while (start <= unknown.size()) {
        const size_t end = std::min(unknown.find('_', start), unknown.size());
        const std::string_view part = unknown.substr(start, end - start);
        // Parts shorter than three letters are skipped because they would match almost any name;
        // "lf" in "lf_rate" is ignored, and only "rate" must be found.
        if (part.size() >= 3) {
            if (name.find(part) == std::string_view::npos) return false;
            ++parts;
        }
        start = end + 1;
    }
    // An unknown word with no part of three letters or more ("x_y") matches no name, even though
    // every one of its parts is trivially found.
    return parts > 0;
}

}  // namespace

std::string nearestNamesHint(std::string_view unknown, const std::vector<std::string_view>& names) {
    constexpr size_t kMostShown = 3;
    // A slip of a few letters, or the part of a longer name ("cutoff").
    const size_t allowed = std::max<size_t>(2, unknown.size() / 3);
    std::vector<std::pair<size_t, std::string_view>> near;
    for (std::string_view name : names) {
        const size_t edits = editDistance(unknown, name);
        if (edits <= allowed) {
            near.emplace_back(edits, name);
        } else if (holdsEveryPart(name, unknown)) {
            // A name found only by its parts ranks after every name within the allowed edits,
            // because it gets allowed + 1.
            near.emplace_back(allowed + 1, name);
        }
    }
    // The sort is stable, so names of equal rank keep the order of the list they came from, which
    // is byte order for the parameter tables.
    std::stable_sort(near.begin(), near.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    if (near.size() > kMostShown) near.resize(kMostShown);
    if (near.empty()) return "";
    std::string hint = " (did you mean ";
    for (size_t i = 0; i < near.size(); ++i) {
        // Three names read "a, b or c", two read "a or b", and one stands alone.
        if (i > 0) hint += i + 1 == near.size() ? " or " : ", ";
        hint += near[i].second;
    }
    return hint + "?)";
}

}  // namespace velmora
