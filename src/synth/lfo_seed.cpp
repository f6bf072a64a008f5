// The process-wide source of LFO random seeds.
#include "synth/lfo_seed.h"

#include <atomic>
#include <chrono>

namespace velmora {

namespace {

std::atomic<bool> gFixed{false};
std::atomic<uint64_t> gSequence{0};

// splitmix64's finaliser: every input bit reaches every output bit.
uint64_t mix(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

void setLfoSeed(uint32_t seed) {
    gSequence.store(seed, std::memory_order_relaxed);
    gFixed.store(true, std::memory_order_release);
}

void setLfoSeedUnpredictable() {
    gFixed.store(false, std::memory_order_release);
}

uint32_t drawLfoSeed() {
    const uint64_t index = gSequence.fetch_add(1, std::memory_order_relaxed);
    if (gFixed.load(std::memory_order_acquire)) {
        return static_cast<uint32_t>(mix(index + 0x9E3779B97F4A7C15ull));
    }
    // A free-running counter, mixed with the draw count so that draws in the same
    // clock tick still differ.
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    return static_cast<uint32_t>(mix(static_cast<uint64_t>(now) ^ (index << 40)));
}

}  // namespace velmora
