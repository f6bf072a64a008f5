// What a fuzz target does when a check fails: says what and why, then aborts, so
// that libFuzzer keeps the input that caused it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace velmora::fuzz {

[[noreturn]] inline void failWith(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

}  // namespace velmora::fuzz
