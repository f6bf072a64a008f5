// Song sources come from other editors too: a UTF-8 byte-order mark is taken
// and passed over; text in another encoding, a stray NUL or a MIDI file given
// where a song is read is named for what it is, with what to do about it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velmora {

// 3 when the bytes start with the UTF-8 byte-order mark, else 0.
size_t utf8MarkLength(const std::vector<uint8_t>& bytes);

bool startsLikeMidiFile(const std::vector<uint8_t>& bytes);

// For bytes that are not a song image: why they cannot be song source text, or
// empty when they may be (no NUL byte, no other encoding's mark). The message
// follows "PATH: " and says what the file seems to be and what to do.
std::string foreignTextProblem(const std::vector<uint8_t>& bytes, const std::string& path);

}  // namespace velmora
