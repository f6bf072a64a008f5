// Times for messages: a time of any size prints in a few characters.
#pragma once

#include <string>

namespace velmora {

// "12.5 s" style text for a time in seconds: six significant digits, with an
// exponent for the very large and very small ("1e+300 s", "1e-05 s").
std::string formatSeconds(double seconds);

}  // namespace velmora
