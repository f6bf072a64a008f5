// The URIs that name the instrument and its bank to hosts; the .ttl files are
// configured from the same values by the build.
#pragma once

namespace velmora {

inline constexpr char kPluginUri[] = VELMORA_LV2_URI;
// The bank file: a patch parameter of type path, shown by hosts as a file chooser.
inline constexpr char kBankPropertyUri[] = VELMORA_LV2_URI "#bank";
// The bank file's bytes in a saved state, so a session plays the same after the
// file moved or changed.
inline constexpr char kBankBytesUri[] = VELMORA_LV2_URI "#bankBytes";

}  // namespace velmora
