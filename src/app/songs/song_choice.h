// Which song a mode plays: the embedded show song, or the one --song names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/options.h"

namespace velmora {

// Offline renders are reproducible: without --seed the LFOs draw from this.
inline constexpr uint32_t kOfflineLfoSeed = 1;

// The embedded song, or the image read (or compiled) from --song FILE. Nothing,
// with a message in error, when that file is unusable; the caller then ends with
// exit status 2.
std::optional<std::vector<uint8_t>> chooseSong(const Options& options, std::string& error);

// The song --song names: an image, a source, or a MIDI file converted in memory
// with the patches of --patches (its warnings go to stderr).
std::optional<std::vector<uint8_t>> loadSongArgument(const Options& options, std::string& error);

}  // namespace velmora
