// Exact math: every result is the float nearest to the true value. The reference is
// the quad-precision library (113 bits), rounded once to float; its error is far
// below the distance of any of these results from a midpoint between floats.
#include "dsp/exact_math.h"

#include <gtest/gtest.h>
#include <quadmath.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "speech/frame_records.h"

namespace velmora {
namespace {

enum class Function { kExp2, kExp, kSin, kCos, kAtan };

float exact1(Function f, float x) {
    switch (f) {
        case Function::kExp2:
            return exact::exp2(x);
        case Function::kExp:
            return exact::exp(x);
        case Function::kSin:
            return exact::sin(x);
        case Function::kCos:
            return exact::cos(x);
        case Function::kAtan:
            return exact::atan(x);
    }
    return 0.0f;
}

float reference1(Function f, float x) {
    const __float128 q = x;
    switch (f) {
        case Function::kExp2:
            return static_cast<float>(exp2q(q));
        case Function::kExp:
            return static_cast<float>(expq(q));
        case Function::kSin:
            return static_cast<float>(sinq(q));
        case Function::kCos:
            return static_cast<float>(cosq(q));
        case Function::kAtan:
            return static_cast<float>(atanq(q));
    }
    return 0.0f;
}

float referencePow(float base, float x) {
    return static_cast<float>(powq(static_cast<__float128>(base), static_cast<__float128>(x)));
}

const char* nameOf(Function f) {
    static const char* const names[] = {"exp2", "exp", "sin", "cos", "atan"};
    return names[static_cast<int>(f)];
}

uint32_t bitsOf(float v) {
    return std::bit_cast<uint32_t>(v);
}

// Compares bit patterns, so a sign of zero or a NaN counts too.
void expectSameFloat(float expected, float actual, const char* what, float x, float y = 0.0f) {
    EXPECT_EQ(bitsOf(expected), bitsOf(actual)) << what << "(" << std::hexfloat << x << ", " << y
                                                << "): expected " << expected << ", got " << actual;
}

// Arguments whose exact result lies very near the midpoint between two floats:
// the C libraries round several of them the wrong way, and a slip in the
// double-double evaluation would too.
TEST(ExactMathTest, HardArgumentsRoundToTheNearestFloat) {
    struct Case {
        Function f;
        float x;
    };
    const Case cases[] = {
        // Pitches and envelope times of the show's song (1 ulp off in glibc 2.36).
        {Function::kExp2, 0x1.16p+0f},
        {Function::kExp2, -0x1.b1acbep+1f},
        {Function::kExp2, -0x1.36068cp+1f},
        {Function::kExp2, -0x1.04440ep+2f},
        {Function::kExp2, -0x1.851154p+1f},
        {Function::kExp2, -0x1.f69d7p+1f},
        // Within 2^-46 of a midpoint, so the double evaluation must hand over.
        {Function::kExp2, 0x1.001716p+0f},
        {Function::kExp2, 0x1.3349c8p+2f},
        {Function::kExp2, 0x1.59a4e4p+3f},
        {Function::kExp2, 0x1.f9a4e4p+3f},
        {Function::kExp, 0x1.3f024ap-10f},
        {Function::kExp, 0x1.c1141cp-7f},
        {Function::kExp, 0x1.344e9cp-5f},
        {Function::kExp, 0x1.c0c9bp-1f},
        {Function::kSin, 0x1.ad543cp-7f},
        {Function::kSin, 0x1.9eab2ep-4f},
        {Function::kSin, 0x1.e64002p-2f},
        {Function::kSin, 0x1.6a6664p+0f},
        {Function::kCos, 0x1.c848c8p-7f},
        {Function::kCos, 0x1.a01ebap-4f},
        {Function::kCos, 0x1.ec680ap-2f},
        {Function::kCos, 0x1.544ce4p+0f},
        {Function::kAtan, 0x1.c0db62p-2f},
        {Function::kAtan, 0x1.5edce2p+2f},
        {Function::kAtan, 0x1.d8cd3cp+4f},
        {Function::kAtan, 0x1.d7dee6p+5f},
    };
    for (const Case& c : cases) {
        expectSameFloat(reference1(c.f, c.x), exact1(c.f, c.x), nameOf(c.f), c.x);
    }
}

TEST(ExactMathTest, HardPowersRoundToTheNearestFloat) {
    struct Case {
        float base, x;
    };
    const Case cases[] = {
        // Reverb gains (0x1p+10 is reverb time 1) and speech glides that glibc
        // 2.36 rounds 1 ulp off.
        {0x1.e8565ep-1f, 0x1p+10f},        {0x1.e8565ep-1f, 0x1.37b482p+2f},
        {0x1.fd0fa8p-1f, 0x1.39999ap+11f}, {0x1.e8565ep-1f, 0x1.ef90bep+2f},
        {0x1.d89d8cp-3f, 0x1.555556p-2f},  {0x1.99999cp-1f, 0x1.1a7b96p-4f},
        {0x1.e1e1e2p-5f, 0x1.9611a8p-1f},  {0x1.333334p-3f, 0x1.4de9bep+0f},
    };
    for (const Case& c : cases) {
        expectSameFloat(referencePow(c.base, c.x), exact::pow(c.base, c.x), "pow", c.base, c.x);
    }
}

// A power can land exactly on a midpoint; it then rounds to the even neighbour,
// whichever side the approximation fell on.
TEST(ExactMathTest, PowersExactlyOnAMidpointRoundToEven) {
    struct Case {
        float base, x, expected;
    };
    const Case cases[] = {
        {0.453125f, 5.0f, 0x1.38f9acp-6f},    // 29^5 / 2^30: 25 significant bits
        {0.484375f, 5.0f, 0x1.b4d8ap-6f},     // 31^5 / 2^30
        {66049.0f, 1.5f, 16974592.0f},        // 257^3 = 16974593
        {66049.0f, -1.5f, 0x1.fa0becp-25f},   // its reciprocal is no tie
        {0.25f, 0.5f, 0.5f},                  // exact, not a tie
        {-0.453125f, 5.0f, -0x1.38f9acp-6f},  // odd power of a negative base
    };
    for (const Case& c : cases) {
        expectSameFloat(c.expected, exact::pow(c.base, c.x), "pow", c.base, c.x);
        if (c.x != -1.5f) {
            expectSameFloat(referencePow(c.base, c.x), c.expected, "reference pow", c.base, c.x);
        }
    }
}

// The arguments the synthesizer's parameter conversions reach from parameters
// 0..128 in steps of 1/16 (modulation makes them continuous), every pitch of
// every note with integral tunings, and the speech filter's levels, bandwidths
// and formant angles.
TEST(ExactMathTest, ArgumentsOfTheParameterConversionsRoundCorrectly) {
    std::vector<float> exp2Arguments;
    for (int step = 0; step <= 128 * 16; ++step) {
        const float v = static_cast<float>(step) / 16.0f;
        exp2Arguments.push_back(10.0f * (v / 128.0f - 1.0f));  // E10
        exp2Arguments.push_back(11.0f * (v / 128.0f - 1.0f));  // E11
        exp2Arguments.push_back(7.0f - 0.09375f * v);          // attack
        exp2Arguments.push_back(-11.0f * v / 128.0f);          // decay, release
        exp2Arguments.push_back((v - 64.0f) * 0.0019375f);     // sustain slope
        exp2Arguments.push_back((v - 32.0f) / 16.0f);          // shaper drive
        exp2Arguments.push_back((v - 64.0f) / 16.0f);          // compressor makeup
        exp2Arguments.push_back(-12.0f * v / 128.0f);          // compressor attack
        exp2Arguments.push_back(-16.0f * v / 128.0f);          // compressor release
        exp2Arguments.push_back(v / 128.0f);                   // bass shelf
        exp2Arguments.push_back((v - 70.0f) / 6.0f);           // speech level
    }
    for (int note = 0; note < 128; ++note) {
        for (int coarse = 0; coarse <= 128; ++coarse) {
            for (const float fine : {0.0f, 1.0f, 64.0f, 127.0f, 128.0f}) {
                const float offset = (static_cast<float>(coarse) - 64.0f) + (fine - 64.0f) / 128.0f;
                exp2Arguments.push_back((static_cast<float>(note) + offset - 60.0f) / 12.0f);
            }
        }
    }
    for (const float x : exp2Arguments) {
        expectSameFloat(reference1(Function::kExp2, x), exact::exp2(x), "exp2", x);
    }

    const float pi = 4.0f * exact::atan(1.0f);
    EXPECT_EQ(pi, 0x1.921fb6p+1f);  // pi rounded to float
    const float w = 2.0f * pi / 44100.0f;
    const float k = -pi / 44100.0f;
    for (int hz = 0; hz <= 9000; hz += 3) {
        const float f = static_cast<float>(hz) * 1.0171f;
        expectSameFloat(reference1(Function::kCos, w * f), exact::cos(w * f), "cos", w * f);
        expectSameFloat(reference1(Function::kExp, k * f), exact::exp(k * f), "exp", k * f);
    }
    for (int step = 0; step <= 128 * 16; ++step) {
        const float drive = exact::exp2((static_cast<float>(step) / 16.0f - 32.0f) / 16.0f);
        expectSameFloat(reference1(Function::kAtan, drive), exact::atan(drive), "atan", drive);
    }
    for (const uint32_t rate : {8000u, 22050u, 44100u, 48000u, 96000u}) {
        const float angle = 6.28318530717958647692f * 150.0f / static_cast<float>(rate);
        expectSameFloat(reference1(Function::kSin, angle), exact::sin(angle), "sin", angle);
        expectSameFloat(reference1(Function::kCos, angle), exact::cos(angle), "cos", angle);
    }
}

// The reverb's gains for every reverb time, and the speech glide's powers for
// every rank pair and frame position of frames up to 48 steps.
TEST(ExactMathTest, PowersOfTheReverbAndTheSpeechGlidesRoundCorrectly) {
    const float combBases[] = {0.96638459f, 0.95818639f, 0.95378393f,
                               0.95093316f, 0.99426007f, 0.99804473f};
    for (int time = 0; time < 128; ++time) {
        const float t = 64.0f / (static_cast<float>(time) + 1.0f);
        for (const float base : combBases) {
            expectSameFloat(referencePow(base, t * t), exact::pow(base, t * t), "pow", base, t * t);
        }
    }
    std::vector<float> ratios;
    for (const auto& a : speech::frameRecords()) {
        for (const auto& b : speech::frameRecords()) {
            ratios.push_back(a[speech::kRank] / b[speech::kRank]);
        }
    }
    std::sort(ratios.begin(), ratios.end());
    ratios.erase(std::unique(ratios.begin(), ratios.end()), ratios.end());
    for (int length = 1; length <= 48; ++length) {
        const float inverse = 1.0f / static_cast<float>(length);
        for (int position = 1; position <= length; ++position) {
            const float base = static_cast<float>(position) * inverse;
            for (const float x : ratios) {
                expectSameFloat(referencePow(base, x), exact::pow(base, x), "pow", base, x);
            }
        }
    }
}

TEST(ExactMathTest, TheExp2MemoAnswersLikeExp2WhateverCameBefore) {
    // Repeats, a value after another, both zeros and a NaN: the memo must never
    // hand back the result of a different argument.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    exact::Exp2Memo memo;
    for (float x : {0.5f, 0.5f, -3.25f, 0.5f, 0.0f, -0.0f, -0.0f, nan, nan, 1e-9f, 127.9f,
                    -150.0f, -150.0f, 0.5f}) {
        EXPECT_EQ(bitsOf(memo(x)), bitsOf(exact::exp2(x))) << x;
    }
    const exact::Exp2Memo zeroed{};  // as a record cleared with memset
    exact::Exp2Memo copy = zeroed;
    EXPECT_EQ(copy(0.0f), 1.0f);
}

TEST(ExactMathTest, LimitsAndSpecialValues) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float tiny = std::numeric_limits<float>::denorm_min();
    struct Case {
        const char* what;
        float actual, expected;
    };
    const Case cases[] = {
        {"exp2(128) overflows", exact::exp2(128.0f), inf},
        {"exp2 just below 128", exact::exp2(0x1.fffffep+6f), 0x1.ffff4ep+127f},
        {"exp2(-149) is the smallest subnormal", exact::exp2(-149.0f), tiny},
        {"exp2(-150) is a tie that rounds to 0", exact::exp2(-150.0f), 0.0f},
        {"exp2 just above -150", exact::exp2(-0x1.2bfffep+7f), tiny},
        {"exp2(-0.5)", exact::exp2(-0.5f), 0x1.6a09e6p-1f},
        {"exp2 of a tiny argument", exact::exp2(-0x1p-30f), 1.0f},
        {"exp(0)", exact::exp(0.0f), 1.0f},
        {"exp(89) overflows", exact::exp(89.0f), inf},
        {"exp(-104) underflows", exact::exp(-104.0f), 0.0f},
        {"exp(-100) is subnormal", exact::exp(-100.0f), 0x1.bp-145f},
        {"sin(-0) keeps its sign", exact::sin(-0.0f), -0.0f},
        {"sin(pi/2 as float)", exact::sin(0x1.921fb6p+0f), 1.0f},
        {"cos(pi/2 as float)", exact::cos(0x1.921fb6p+0f), -0x1.777a5cp-25f},
        {"sin(-pi as float)", exact::sin(-0x1.921fb6p+1f), 0x1.777a5cp-24f},
        {"cos(1000)", exact::cos(1000.0f), reference1(Function::kCos, 1000.0f)},
        {"sin past the supported range", exact::sin(0x1p21f), nan},
        {"atan(-0) keeps its sign", exact::atan(-0.0f), -0.0f},
        {"atan(inf)", exact::atan(inf), 0x1.921fb6p+0f},
        {"atan(-1)", exact::atan(-1.0f), -0x1.921fb6p-1f},
        {"atan of a subnormal", exact::atan(tiny), tiny},
        {"pow(x, 0)", exact::pow(nan, 0.0f), 1.0f},
        {"pow(1, nan)", exact::pow(1.0f, nan), 1.0f},
        {"pow(0, 2)", exact::pow(0.0f, 2.0f), 0.0f},
        {"pow(0, -1)", exact::pow(0.0f, -1.0f), inf},
        {"pow(-2, 3)", exact::pow(-2.0f, 3.0f), -8.0f},
        {"pow(-2, 0.5)", exact::pow(-2.0f, 0.5f), nan},
        {"pow(0.5, inf)", exact::pow(0.5f, inf), 0.0f},
        {"pow(2, -inf)", exact::pow(2.0f, -inf), 0.0f},
        {"pow(2, 2^30) overflows", exact::pow(2.0f, 0x1p30f), inf},
        {"pow(2, -149)", exact::pow(2.0f, -149.0f), tiny},
        {"exp2(nan)", exact::exp2(nan), nan},
    };
    for (const Case& c : cases) {
        if (c.expected != c.expected) {
            EXPECT_TRUE(c.actual != c.actual) << c.what << ": " << c.actual;
        } else {
            EXPECT_EQ(bitsOf(c.expected), bitsOf(c.actual))
                << c.what << ": expected " << std::hexfloat << c.expected << ", got " << c.actual;
        }
    }
}

}  // namespace
}  // namespace velmora
