// Linux arguments are already the bytes the user typed.
#include "platform/utf8_arguments.h"

namespace velmora {

Utf8Arguments::Utf8Arguments(int argc, char** argv) : storage_(argv, argv + argc) {
    for (std::string& argument : storage_) pointers_.push_back(argument.data());
    pointers_.push_back(nullptr);
}

}  // namespace velmora
