// Names of the patch parameters, global parameters and modulation sources as
// they are written in song sources.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

inline constexpr int kPatchParamCount = 89;  // bytes 0..88 (88 = polyphony)
inline constexpr int kGlobalParamCount = 22;

// Name of patch byte 0..88; empty past it.
std::string_view patchParamName(int index);
std::optional<int> patchParamIndex(std::string_view name);

std::string_view globalParamName(int index);
std::optional<int> globalParamIndex(std::string_view name);

// Modulation sources 0..12 by name; higher sources are written as numbers.
std::string modSourceName(uint8_t source);
std::optional<uint8_t> modSourceIndex(std::string_view name);

// Every name of each kind, in byte order.
std::vector<std::string_view> patchParamNames();
std::vector<std::string_view> globalParamNames();
std::vector<std::string_view> modSourceNames();

// For an unknown name: " (did you mean a, b or c?)" with the few names nearest to
// it (by edits, or holding it as a part), or "" when none is near.
std::string nearestNamesHint(std::string_view unknown, const std::vector<std::string_view>& names);

}  // namespace velmora
