// The one exit-status rule of the program and its tools, and the guard around main
// that keeps it when something unexpected is thrown:
//   0  done
//   1  the environment failed us: no display, no OpenGL, out of memory, anything unforeseen
//   2  a bad command line, or an input or output file that cannot be used
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>

namespace velmora {

inline constexpr int kExitOk = 0;
inline constexpr int kExitEnvironment = 1;
inline constexpr int kExitUsage = 2;

// Runs body() and turns an exception that escapes it into a message and status 1,
// so that no exception leaves main (which would abort without a word).
template <typename Body>
int runGuarded(const char* program, Body&& body) {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "%s: out of memory\n", program);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: unexpected error: %s\n", program, error.what());
    } catch (...) {
        std::fprintf(stderr, "%s: unexpected error\n", program);
    }
    return kExitEnvironment;
}

// Flushes standard output and says so when what was printed did not all arrive
// (a full disk, a closed pipe): the status for an unusable output, else `status`.
inline int finishStandardOutput(const char* program, int status) {
    errno = 0;
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return status;
    const int code = errno;
    std::fprintf(stderr, "%s: cannot write standard output%s%s\n", program, code != 0 ? ": " : "",
                 code != 0 ? std::strerror(code) : "");
    return kExitUsage;
}

}  // namespace velmora
