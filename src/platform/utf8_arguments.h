// The command line as UTF-8 text on every system. Linux hands main its bytes as
// they are; Windows hands it the ANSI code page's rendering, which loses any
// character outside it, so there the wide command line is converted instead
// (the console is told to show UTF-8 output, and standard output carries the
// bytes as printed, with no carriage returns added).
#pragma once

#include <string>
#include <vector>

namespace velmora {

class Utf8Arguments {
public:
    Utf8Arguments(int argc, char** argv);
    Utf8Arguments(const Utf8Arguments&) = delete;
    Utf8Arguments& operator=(const Utf8Arguments&) = delete;

    int argc() const { return static_cast<int>(storage_.size()); }
    // argv()[argc()] is null, as main's is.
    char** argv() { return pointers_.data(); }

private:
    std::vector<std::string> storage_;
    std::vector<char*> pointers_;
};

}  // namespace velmora
