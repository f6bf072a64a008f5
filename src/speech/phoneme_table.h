// The phoneme names of the speech notation and the frame records each one plays.
#pragma once

#include <cstdint>

namespace velmora::speech {

struct Phoneme {
    char name[5];      // up to four characters, lower case, zero-padded
    int8_t frames[4];  // frame record numbers; -1 ends the list
};

inline constexpr int kPhonemeCount = 52;
// Entries 0..50 are matched by name; entry 51 is the pause, never matched.
inline constexpr int kNamedPhonemeCount = 51;
inline constexpr int kPausePhoneme = 51;

extern const Phoneme kPhonemes[kPhonemeCount];

// The first named entry, in table order, whose name matches text at its start
// ignoring case; kPausePhoneme when none does. nameLength receives the number of
// characters the match covers (0 for the pause).
int matchPhoneme(const char* text, int* nameLength);

}  // namespace velmora::speech
