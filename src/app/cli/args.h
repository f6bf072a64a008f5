// Turns the command line into `Options`: the show's three positional integers,
// read the way the show has always read them, and the `--` options of the tool modes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/cli/options.h"

namespace velmora {

// Outcome of reading the command line: either options to run with, or an exit
// status with the text to print (help on stdout, errors on stderr).
struct ParseResult {
    std::optional<Options> options;
    int exitStatus = 0;
    std::string output;
    std::string error;
};

// Reads a positional argument as a base-10 integer: optional leading white space,
// an optional sign, then digits up to the first non-digit ("800abc" is 800).
// Empty when there is no digit or the value does not fit in a signed 32-bit integer.
std::optional<int32_t> readIntArgument(const std::string& text);

// Reads "WxH" with two positive integers no larger than kMaxSize; empty otherwise.
std::optional<std::pair<int32_t, int32_t>> readSize(const std::string& text);

// Largest width or height --size accepts (the largest texture a GL 4.4 driver must allow).
inline constexpr int32_t kMaxSize = 16384;

ParseResult parseOptions(int argc, const char* const* argv);

// The usage that ends the one-line message of every command-line error.
extern const char kUsageLine[];

}  // namespace velmora
