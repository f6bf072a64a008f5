// Scoped floating-point mode for the synthesizer's entry points: round to
// nearest with every exception masked inside, the caller's mode and flags back
// on the way out.
#pragma once

#include <cfenv>

namespace velmora {

class FloatModeScope {
public:
    FloatModeScope() {
        // Saves the caller's environment, clears the flags and masks every exception.
        std::feholdexcept(&saved_);
        std::fesetround(FE_TONEAREST);
    }
    ~FloatModeScope() { std::fesetenv(&saved_); }
    FloatModeScope(const FloatModeScope&) = delete;
    FloatModeScope& operator=(const FloatModeScope&) = delete;

private:
    std::fenv_t saved_;
};

}  // namespace velmora
