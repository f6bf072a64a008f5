// The few calls the shared input file logic (input_file.cpp) makes of the
// operating system; each OS folder implements them. A `why` is the system's
// reason in a few words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace velmora::files {

enum class InputKind { kRegular, kFolder, kOther };

// An open file, or none (kNoInput).
using InputHandle = intptr_t;
inline constexpr InputHandle kNoInput = -1;

// Opens for reading, at once even for a pipe with no writer and for a folder.
// kNoInput on failure, with *why and whether the file is simply not there.
InputHandle openInput(const std::string& path, bool* missing, std::string* why);

// What the open file is, and its size when regular.
bool inputFacts(InputHandle file, InputKind* kind, uint64_t* size, std::string* why);

// Reads some bytes: how many (0 at the end), or -1 with *why.
long readInput(InputHandle file, void* data, size_t size, std::string* why);

void closeInput(InputHandle file);

}  // namespace velmora::files
