// Mistakes a song source can make that still compile: a speech text with letters
// that are no phoneme, a patch that can make no sound. Each gives a warning that
// says what to write instead.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmora {

// The phoneme names of the speech notation, in the order they are matched.
const std::vector<std::string>& speechPhonemeNames();

// Empty when every letter of the text is part of a phoneme; otherwise the
// letters that play as pauses instead, with their places and what to write.
std::string speechTextProblem(const std::string& text);

// Empty when the patch (its bytes with the route count at 89 and the routes
// after 90) can sound; otherwise why it cannot, and what to set.
std::string silentPatchProblem(const std::vector<uint8_t>& patch);

}  // namespace velmora
