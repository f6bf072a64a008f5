// Sweeps the exact math functions over every float argument the synthesizer and
// the speech filter can reach, and compares each result with the C library's
// function and, where the two differ, with the quad-precision reference. Prints
// per domain the arguments, the differences, who was wrong, and a hash of our
// results: the hash must be the same on every platform. Minutes of CPU: built
// on request (target exact_math_sweep), not part of the test run.
//   exact_math_sweep [exp2|exp|sin|cos|atan|pow] [longest speech frame]
#include <quadmath.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "speech/frame_records.h"
#include "dsp/exact_math.h"

namespace velmora {
namespace {

struct Tally {
    uint64_t count = 0, differ = 0, libraryWrong = 0, oursWrong = 0;
    uint64_t hash = 1469598103934665603ull;

    void add(float ours, float library, float reference, float x, float y, const char* name) {
        const uint32_t o = std::bit_cast<uint32_t>(ours);
        hash = (hash ^ o) * 1099511628211ull;
        ++count;
        if (o != std::bit_cast<uint32_t>(reference)) ++oursWrong;
        if (o == std::bit_cast<uint32_t>(library)) return;
        if (std::bit_cast<uint32_t>(library) != std::bit_cast<uint32_t>(reference)) ++libraryWrong;
        if (++differ <= 8) {
            std::printf("  %s(%a, %a): ours %a, library %a, reference %a\n", name, x, y, ours,
                        library, reference);
        }
    }
    void print(const char* what) const {
        std::printf(
            "%s: %llu arguments, %llu differ from the library (library wrong %llu), "
            "ours wrong %llu, hash %016llx\n",
            what, static_cast<unsigned long long>(count), static_cast<unsigned long long>(differ),
            static_cast<unsigned long long>(libraryWrong),
            static_cast<unsigned long long>(oursWrong), static_cast<unsigned long long>(hash));
        std::fflush(stdout);
    }
};

struct Unary {
    const char* name;
    float (*ours)(float);
    float (*library)(float);
    __float128 (*reference)(__float128);
    float lo, hi;  // every float in [lo, hi]
};

const Unary kUnary[] = {
    // Parameter conversions and pitches: -16..11; speech levels: -12..2.
    {"exp2", exact::exp2, ::exp2f, exp2q, -32.0f, 32.0f},
    // Speech bandwidths: -pi W / 44100 for W up to about 10 kHz.
    {"exp", exact::exp, ::expf, expq, -1.0f, 1.0f},
    // Formant angles up to about 1.2; the shelf corner's angle.
    {"cos", exact::cos, ::cosf, cosq, -2.0f, 2.0f},
    {"sin", exact::sin, ::sinf, sinq, -2.0f, 2.0f},
    // Shaper drives 2^-2..2^6.
    {"atan", exact::atan, ::atanf, atanq, 0.125f, 128.0f},
};

void sweep(const Unary& f) {
    Tally tally;
    auto visit = [&](float x) {
        const float ours = f.ours(x);
        const float library = f.library(x);
        const bool same = std::bit_cast<uint32_t>(ours) == std::bit_cast<uint32_t>(library);
        // The reference is slow: consulted only where the two disagree, so
        // "ours wrong" counts the arguments where both are wrong alike as right.
        const float reference = same ? ours : static_cast<float>(f.reference(x));
        tally.add(ours, library, reference, x, 0.0f, f.name);
    };
    // Negative arguments by magnitude, then the positive ones, each bit pattern once.
    if (f.lo < 0.0f) {
        const float top = f.hi < 0.0f ? f.hi : -0.0f;
        for (uint32_t b = std::bit_cast<uint32_t>(top); b <= std::bit_cast<uint32_t>(f.lo); ++b) {
            visit(std::bit_cast<float>(b));
        }
    }
    if (f.hi >= 0.0f) {
        const float start = f.lo > 0.0f ? f.lo : 0.0f;
        for (uint32_t b = std::bit_cast<uint32_t>(start); b <= std::bit_cast<uint32_t>(f.hi); ++b) {
            visit(std::bit_cast<float>(b));
        }
    }
    tally.print(
        (std::string(f.name) + " [" + std::to_string(f.lo) + ", " + std::to_string(f.hi) + "]")
            .c_str());
}

void powers(const std::string& what, const std::vector<std::pair<float, float>>& arguments) {
    Tally tally;
    for (const auto& [base, x] : arguments) {
        const float reference = static_cast<float>(powq(base, x));
        tally.add(exact::pow(base, x), ::powf(base, x), reference, base, x, "pow");
    }
    tally.print(what.c_str());
}

void sweepPowers(int longestFrame) {
    const float bases[] = {0.96638459f, 0.95818639f, 0.95378393f,
                           0.95093316f, 0.99426007f, 0.99804473f};
    std::vector<std::pair<float, float>> reverb;
    for (const uint32_t rate : {8000u, 22050u, 44100u, 48000u, 96000u}) {
        const float ratio = 44100.0f / static_cast<float>(rate);
        for (int time = 0; time < 128; ++time) {
            const float t = 64.0f / (static_cast<float>(time) + 1.0f);
            for (const float base : bases) reverb.push_back({base, t * t * ratio});
        }
    }
    powers("pow, reverb gains", reverb);

    std::vector<float> ratios;
    for (const auto& a : speech::frameRecords()) {
        for (const auto& b : speech::frameRecords()) {
            ratios.push_back(a[speech::kRank] / b[speech::kRank]);
        }
    }
    std::sort(ratios.begin(), ratios.end());
    ratios.erase(std::unique(ratios.begin(), ratios.end()), ratios.end());
    std::vector<std::pair<float, float>> glides;
    for (int length = 1; length <= longestFrame; ++length) {
        const float inverse = 1.0f / static_cast<float>(length);
        for (int position = 1; position <= length; ++position) {
            for (const float x : ratios) {
                glides.push_back({static_cast<float>(position) * inverse, x});
            }
        }
    }
    powers("pow, speech glides of frames up to " + std::to_string(longestFrame) + " blocks",
           glides);
}

}  // namespace
}  // namespace velmora

int main(int argc, char** argv) {
    const std::string only = argc > 1 ? argv[1] : "";
    const int longestFrame = argc > 2 ? std::atoi(argv[2]) : 1024;
    for (const velmora::Unary& f : velmora::kUnary) {
        if (only.empty() || only == f.name) velmora::sweep(f);
    }
    if (only.empty() || only == "pow") velmora::sweepPowers(longestFrame);
    return 0;
}
