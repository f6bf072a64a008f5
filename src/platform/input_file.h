// Input files the user names (songs, MIDI files): read whole, but only when they
// are regular files of a sane size.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

// The whole of the regular file at path, of at most maxBytes bytes. A directory,
// a device or a pipe is refused before anything is read (reading one would fail
// mid-way or never end), as is a larger file or one that grows while it is read.
// On refusal: nothing, and error says why, as "PATH: ..." naming `kind` ("song
// file", "MIDI file").
std::optional<std::vector<uint8_t>> readInputFile(const std::string& path, uint64_t maxBytes,
                                                  const char* kind, std::string& error);

// The whole of a regular file the program reads again and again while it runs
// (shader stages in the authoring mode): a folder, a pipe that would block until
// someone writes to it, or a device is refused without reading. On refusal, *why
// says why in a few words ("no such file", "is a folder, not a file", ...).
bool readRegularFile(const std::string& path, std::string* text, std::string* why);

}  // namespace velmora
