// Songs from outside the program: a file holding a song image or a song source.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

// The largest song file read: far beyond any real song (the show's image is a few
// tens of kilobytes), small enough that reading it cannot exhaust memory.
inline constexpr uint64_t kMaxSongFileSize = 64u * 1024u * 1024u;

// Reads path and returns a checked song image: the file's bytes when they are a
// valid image, otherwise (for a text file) the image compiled from it as song
// source. Nothing, and a message saying why, when the file cannot be read or is
// neither. Only a regular file of at most kMaxSongFileSize bytes is read.
// A MIDI file, UTF-16 text or text with a NUL byte is refused with a message that
// names it; a UTF-8 byte-order mark is passed over.
// A song source's warnings (see compileSongSource) go to warnings when given.
std::optional<std::vector<uint8_t>> loadSongFile(const std::string& path, std::string& error,
                                                 std::vector<std::string>* warnings = nullptr);

// The bytes of the file at path as loadSongFile reads them (a regular file of at
// most kMaxSongFileSize bytes), for callers that look at them first; `kind` names
// the file in messages ("song or MIDI file").
std::optional<std::vector<uint8_t>> readSongFileBytes(const std::string& path, const char* kind,
                                                      std::string& error);

// The song in bytes read from path.
std::optional<std::vector<uint8_t>> songFromFileBytes(std::vector<uint8_t> bytes,
                                                      const std::string& path, std::string& error,
                                                      std::vector<std::string>* warnings = nullptr);

}  // namespace velmora
