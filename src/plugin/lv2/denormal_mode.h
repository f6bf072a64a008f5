// Hosts often run their audio threads with denormals flushed to zero; the
// synthesizer's sound is defined with them kept, so run() turns flushing off
// for its duration and restores the host's mode on the way out.
#pragma once

#if defined(__SSE__) || defined(__x86_64__) || defined(_M_X64)
#include <xmmintrin.h>
#define VELMORA_HAS_MXCSR 1
#endif

namespace velmora {

class DenormalModeScope {
public:
#ifdef VELMORA_HAS_MXCSR
    // Flush-to-zero (bit 15) and denormals-are-zero (bit 6).
    static constexpr unsigned kFlushBits = 0x8040u;
    DenormalModeScope() : saved_(_mm_getcsr()) {
        _mm_setcsr(saved_ & ~kFlushBits);
    }
    ~DenormalModeScope() {
        _mm_setcsr(saved_);
    }
#else
    DenormalModeScope() = default;
#endif
    DenormalModeScope(const DenormalModeScope&) = delete;
    DenormalModeScope& operator=(const DenormalModeScope&) = delete;

private:
#ifdef VELMORA_HAS_MXCSR
    unsigned saved_;
#endif
};

}  // namespace velmora
