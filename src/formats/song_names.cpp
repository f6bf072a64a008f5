// The name tables: one name per patch byte, global byte and modulation source.
#include "formats/song_names.h"

#include <array>

namespace velmora {
namespace {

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

constexpr std::array<std::string_view, 13> kSourceNames = {
    "velocity",     "controller_1", "controller_2", "controller_3", "controller_4",
    "controller_5", "controller_6", "controller_7", "amp_env",      "mod_env",
    "lfo1",         "lfo2",         "key_tracking",
};

template <size_t N>
std::optional<int> find(const std::array<std::string_view, N>& names, std::string_view name) {
    for (size_t i = 0; i < N; ++i) {
        if (names[i] == name) return static_cast<int>(i);
    }
    return std::nullopt;
}

}  // namespace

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

std::string modSourceName(uint8_t source) {
    return source < kSourceNames.size() ? std::string(kSourceNames[source])
                                        : std::to_string(source);
}
std::optional<uint8_t> modSourceIndex(std::string_view name) {
    const auto index = find(kSourceNames, name);
    if (!index) return std::nullopt;
    return static_cast<uint8_t>(*index);
}

}  // namespace velmora
