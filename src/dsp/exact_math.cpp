// Correctly rounded float functions. Each evaluates its result first in double
// (about 50 good bits) and returns that when every value within its error bound
// rounds to the same float; only results that lie too near the midpoint between
// two floats are evaluated again in double-double (about 100 bits), where the
// distance from a midpoint settles the rounding for every float argument.
#include "dsp/exact_math.h"

#include <array>
#include <bit>
#include <cstdint>
#include <limits>

#include "dsp/double_double.h"

namespace velmora::exact {

namespace {

constexpr DoubleDouble kLn2{0x1.62e42fefa39efp-1, 0x1.abc9e3b39803fp-56};
constexpr double kLog2e = 0x1.71547652b82fep0;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
// pi/2 in three parts: hi + mid + lo carries about 160 bits.
constexpr double kHalfPiHi = 0x1.921fb54442d18p+0;
constexpr double kHalfPiMid = 0x1.1a62633145c07p-54;
constexpr double kHalfPiLo = -0x1.f1976b7ed8fbcp-110;
constexpr DoubleDouble kHalfPi{kHalfPiHi, kHalfPiMid};
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The double evaluations stay within 2^-50 of the exact value (relative); the
// rounding check allows 2^-44, so a result it accepts is the correct one.
constexpr double kFastErrorBound = 0x1p-44;

// atan(j / 16) for j = 0..16.
constexpr DoubleDouble kAtanTable[17] = {
    {0.0, 0.0},
    {0x1.ff55bb72cfdeap-5, -0x1.c934d86d23f1dp-60},
    {0x1.fd5ba9aac2f6ep-4, -0x1.cd37686760c17p-59},
    {0x1.7b97b4bce5b02p-3, 0x1.347b0b4f881cap-58},
    {0x1.f5b75f92c80ddp-3, 0x1.8ab6e3cf7afbdp-57},
    {0x1.362773707ebccp-2, -0x1.963a544b672d8p-57},
    {0x1.6f61941e4def1p-2, -0x1.c63aae6f6e918p-56},
    {0x1.a64eec3cc23fdp-2, -0x1.24dec1b50b7ffp-56},
    {0x1.dac670561bb4fp-2, 0x1.a2b7f222f65e2p-56},
    {0x1.0657e94db30d0p-1, -0x1.d5b495f6349e6p-56},
    {0x1.1e00babdefeb4p-1, -0x1.928df287a668fp-58},
    {0x1.345f01cce37bbp-1, 0x1.1021137c71102p-55},
    {0x1.4978fa3269ee1p-1, 0x1.2419a87f2a458p-56},
    {0x1.5d58987169b18p-1, 0x1.0028e4bc5e7cap-57},
    {0x1.700a7c5784634p-1, -0x1.8c34d25aadef6p-56},
    {0x1.819d0b7158a4dp-1, -0x1.bf76229d3b917p-56},
    {0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55},
};

// 1 / n! for n = 0..N-1, in double-double.
template <int N>
constexpr std::array<DoubleDouble, N> inverseFactorials() {
    std::array<DoubleDouble, N> c{};
    c[0] = {1.0, 0.0};
    for (int n = 1; n < N; ++n) c[n] = c[n - 1] / toDoubleDouble(n);
    return c;
}

// (-1)^n / (2n + 1) for n = 0..N-1: the arctangent series (and, with every sign
// positive, the inverse hyperbolic tangent one).
template <int N>
constexpr std::array<DoubleDouble, N> oddReciprocals(bool alternate) {
    std::array<DoubleDouble, N> c{};
    for (int n = 0; n < N; ++n) {
        const DoubleDouble q = toDoubleDouble(1.0) / toDoubleDouble(2 * n + 1);
        c[n] = alternate && (n & 1) ? -q : q;
    }
    return c;
}

constexpr auto kInverseFactorials = inverseFactorials<30>();
constexpr auto kAtanSeries = oddReciprocals<13>(true);
constexpr auto kAtanhSeries = oddReciprocals<24>(false);

// Nearest integer for |x| < 2^62; halves may go either way (callers only need
// a remainder of at most about a half).
int64_t nearestInteger(double x) {
    return static_cast<int64_t>(x < 0.0 ? x - 0.5 : x + 0.5);
}

// 2^k for -1022 <= k <= 1023, exactly.
double powerOfTwo(int64_t k) {
    return std::bit_cast<double>(static_cast<uint64_t>(k + 1023) << 52);
}

// The float nearest to v.hi + v.lo. Rounding v.hi alone is right unless it sits
// exactly on a midpoint between two floats; then the sign of v.lo decides.
// With snapTies, a value within 2^-85 (relative) of a midpoint is taken to be
// that midpoint and rounded to even: a power can fall exactly on one (0.453125^5),
// where the approximation cannot tell which side it is on.
float roundToFloat(DoubleDouble v, bool snapTies = false) {
    const bool negative = v.hi < 0.0;
    if (negative) v = -v;
    const float f = static_cast<float>(v.hi);
    const double fd = f;
    float result = f;
    if (fd != v.hi && f <= std::numeric_limits<float>::max()) {
        const uint32_t bits = std::bit_cast<uint32_t>(f);
        const float g = std::bit_cast<float>(fd < v.hi ? bits + 1 : bits - 1);
        const double midpoint = (fd + static_cast<double>(g)) * 0.5;
        // Exact: v.hi lies within an ulp of the midpoint.
        const double offset = (v.hi - midpoint) + v.lo;
        const double distance = offset < 0.0 ? -offset : offset;
        const bool tie = snapTies ? distance <= midpoint * 0x1p-85 : offset == 0.0;
        if (tie) {
            result = (std::bit_cast<uint32_t>(f) & 1) == 0 ? f : g;
        } else if (v.hi == midpoint) {
            result = (v.lo > 0.0) == (g > f) ? g : f;
        }
    }
    return negative ? -result : result;
}

// True (and the float in *out) when every value within the double evaluation's
// error bound of y rounds to the same float.
bool roundsUnambiguously(double y, float* out) {
    const float a = static_cast<float>(y * (1.0 - kFastErrorBound));
    const float b = static_cast<float>(y * (1.0 + kFastErrorBound));
    *out = a;
    return a == b;
}

// exp(t) for |t| <= 0.36 to t^29 in double-double.
constexpr DoubleDouble expNear0(DoubleDouble t) {
    DoubleDouble p = kInverseFactorials[29];
    for (int n = 28; n >= 0; --n) p = p * t + kInverseFactorials[n];
    return p;
}

// 2^(m/64) for m = -32..32: the fast path's steps between the powers of two.
constexpr int kExpSteps = 64;
constexpr std::array<DoubleDouble, kExpSteps + 1> kExpStepTable = [] {
    std::array<DoubleDouble, kExpSteps + 1> table{};
    for (int m = -kExpSteps / 2; m <= kExpSteps / 2; ++m) {
        table[m + kExpSteps / 2] = expNear0(kLn2 * (static_cast<double>(m) / kExpSteps));
    }
    return table;
}();

// 2^(j/64) for j = 0..63, and the Taylor coefficients of 2^f = exp(f ln 2): the
// power of two's own fast path, whose reduction is exact in plain double.
constexpr std::array<DoubleDouble, kExpSteps> kExp2StepTable = [] {
    std::array<DoubleDouble, kExpSteps> table{};
    for (int j = 0; j < kExpSteps; ++j) {
        table[j] = expNear0(kLn2 * (static_cast<double>(j) / kExpSteps));
    }
    return table;
}();
constexpr std::array<double, 7> kExp2Series = [] {
    std::array<double, 7> c{};
    DoubleDouble power{1.0, 0.0};
    for (int n = 0; n < 7; ++n) {
        c[n] = (power * kInverseFactorials[n]).hi;
        power = power * kLn2;
    }
    return c;
}();

// exp(t) for |t| <= ln 2 / 128 (plus rounding) by its Taylor series to t^6 in double.
double expNearer0(double t) {
    double p = kInverseFactorials[6].hi;
    for (int n = 5; n >= 0; --n) p = p * t + kInverseFactorials[n].hi;
    return p;
}

// 2^k exp(t), |t| <= 0.36, rounded to float.
float scaledExp(int64_t k, DoubleDouble t, bool snapTies) {
    if (k > 130) return kInfinity;
    if (k < -160) return 0.0f;
    const double scale = powerOfTwo(k);
    // exp(t) = 2^(m/64) exp(t - m ln2/64), the rest within ln 2 / 128.
    const int64_t m = nearestInteger(t.hi * (kExpSteps * kLog2e));
    const DoubleDouble rest = t - kLn2 * (static_cast<double>(m) / kExpSteps);
    const DoubleDouble step = kExpStepTable[m + kExpSteps / 2];
    const double p = expNearer0(rest.hi);
    const double e = step.hi * p + (step.lo * p + step.hi * (p * rest.lo));
    float result;
    if (roundsUnambiguously(e * scale, &result)) return result;
    const DoubleDouble exact = expNear0(t);
    return roundToFloat({exact.hi * scale, exact.lo * scale}, snapTies);
}

// exp(z) for a double-double z, rounded to float.
float expOf(DoubleDouble z, bool snapTies) {
    if (z.hi != z.hi) return kNaN;
    if (z.hi > 89.0) return kInfinity;
    if (z.hi < -104.0) return 0.0f;
    const int64_t k = nearestInteger(z.hi * kLog2e);
    const DoubleDouble t = z - kLn2 * static_cast<double>(k);
    return scaledExp(k, t, snapTies);
}

// ln(b) for a positive, finite b.
DoubleDouble logOf(float b) {
    // b = 2^e m with m in [sqrt(1/2), sqrt(2)); ln m = 2 atanh((m - 1) / (m + 1)).
    const uint64_t bits = std::bit_cast<uint64_t>(static_cast<double>(b));
    int64_t e = static_cast<int64_t>(bits >> 52) - 1023;
    double m = std::bit_cast<double>((bits & 0x000fffffffffffffull) | 0x3ff0000000000000ull);
    if (m > 1.4142135623730951) {
        m *= 0.5;
        e += 1;
    }
    const DoubleDouble s = toDoubleDouble(m - 1.0) / toDoubleDouble(m + 1.0);
    const DoubleDouble s2 = s * s;
    DoubleDouble p = kAtanhSeries[kAtanhSeries.size() - 1];
    for (int n = static_cast<int>(kAtanhSeries.size()) - 2; n >= 0; --n) {
        p = p * s2 + kAtanhSeries[n];
    }
    return kLn2 * static_cast<double>(e) + (s * p) * 2.0;
}

// Sine and cosine of r, |r| <= pi/4 (a little more is fine).
double sinNear0(double r) {
    const double u = r * r;
    double p = -kInverseFactorials[19].hi;
    for (int n = 17; n >= 3; n -= 2) {
        const double c = kInverseFactorials[n].hi;
        p = p * u + ((n / 2) & 1 ? -c : c);
    }
    return r + r * (u * p);
}

double cosNear0(double r) {
    const double u = r * r;
    double p = kInverseFactorials[20].hi;
    for (int n = 18; n >= 2; n -= 2) {
        const double c = kInverseFactorials[n].hi;
        p = p * u + ((n / 2) & 1 ? -c : c);
    }
    return 1.0 + u * p;
}

DoubleDouble sinNear0(DoubleDouble r) {
    const DoubleDouble u = r * r;
    DoubleDouble p = kInverseFactorials[29];
    for (int n = 27; n >= 1; n -= 2) {
        const DoubleDouble c = kInverseFactorials[n];
        p = p * u + ((n / 2) & 1 ? -c : c);
    }
    return r * p;
}

DoubleDouble cosNear0(DoubleDouble r) {
    const DoubleDouble u = r * r;
    DoubleDouble p = kInverseFactorials[28];
    for (int n = 26; n >= 0; n -= 2) {
        const DoubleDouble c = kInverseFactorials[n];
        p = p * u + ((n / 2) & 1 ? -c : c);
    }
    return p;
}

// sin(x + quadrant pi/2) for the reduced x.
float sinOfQuadrant(DoubleDouble r, int64_t quadrant) {
    const bool useCos = quadrant & 1;
    const bool negate = quadrant & 2;
    const double y = useCos ? cosNear0(r.hi) - r.lo * r.hi : sinNear0(r.hi) + r.lo;
    float result;
    if (!roundsUnambiguously(y, &result)) result = roundToFloat(useCos ? cosNear0(r) : sinNear0(r));
    return negate ? -result : result;
}

// x = k pi/2 + r with |r| <= pi/4; returns r and sets *k.
bool reduceAngle(float x, DoubleDouble* r, int64_t* k) {
    const double xd = x;
    if (!(xd < 0x1p20 && xd > -0x1p20)) return false;
    *k = nearestInteger(xd * kTwoOverPi);
    const double kd = static_cast<double>(*k);
    DoubleDouble rest = toDoubleDouble(xd) - twoProduct(kHalfPiHi, kd);
    rest = rest - twoProduct(kHalfPiMid, kd);
    *r = rest - toDoubleDouble(kHalfPiLo * kd);
    return true;
}

}  // namespace

float exp2(float x) {
    if (x != x) return x + x;
    if (x >= 128.0f) return kInfinity;
    if (x < -151.0f) return 0.0f;
    // x = (64 k + j + 64 f) / 64 exactly, j = 0..63, |f| <= 1/128.
    const double scaled = static_cast<double>(x) * kExpSteps;
    const int64_t n = nearestInteger(scaled);
    const double f = (scaled - static_cast<double>(n)) / kExpSteps;
    const int64_t k = n >> 6;
    const DoubleDouble step = kExp2StepTable[n & (kExpSteps - 1)];
    double p = kExp2Series[6];
    for (int i = 5; i >= 0; --i) p = p * f + kExp2Series[i];
    const double y = (step.hi * p + step.lo * p) * powerOfTwo(k);
    float result;
    if (roundsUnambiguously(y, &result)) return result;
    // Near a midpoint: 2^x is irrational for every float x that is not an
    // integer, so never a tie.
    const int64_t whole = nearestInteger(x);
    const DoubleDouble t = kLn2 * (static_cast<double>(x) - static_cast<double>(whole));
    return scaledExp(whole, t, false);
}

// e^x is transcendental for every x but 0: never a tie.
float exp(float x) {
    return expOf(toDoubleDouble(x), false);
}

float pow(float base, float x) {
    if (x == 0.0f || base == 1.0f) return 1.0f;
    if (base != base || x != x) return base + x;
    // Every float of magnitude 2^24 and beyond is an even integer.
    const bool huge = x >= 0x1p24f || x <= -0x1p24f;
    const bool integral = huge || x == static_cast<float>(static_cast<int64_t>(x));
    const bool odd = integral && !huge && (static_cast<int64_t>(x) & 1) != 0;
    float magnitude = base;
    if (base < 0.0f) {
        if (!integral) return kNaN;
        magnitude = -base;
    }
    float result;
    if (magnitude == 0.0f) {
        result = x > 0.0f ? 0.0f : kInfinity;
    } else if (magnitude == kInfinity) {
        result = x > 0.0f ? kInfinity : 0.0f;
    } else if (x == kInfinity || x == -kInfinity) {
        result = (magnitude > 1.0f) == (x > 0.0f) ? kInfinity : 0.0f;
    } else {
        result = expOf(logOf(magnitude) * static_cast<double>(x), true);
    }
    return base < 0.0f && odd ? -result : result;
}

float sin(float x) {
    if (x == 0.0f) return x;
    DoubleDouble r;
    int64_t k;
    if (!reduceAngle(x, &r, &k)) return kNaN;
    return sinOfQuadrant(r, k & 3);
}

float cos(float x) {
    DoubleDouble r;
    int64_t k;
    if (!reduceAngle(x, &r, &k)) return kNaN;
    return sinOfQuadrant(r, (k + 1) & 3);
}

float atan(float x) {
    if (x != x) return x + x;
    if (x == 0.0f) return x;
    const float a = x < 0.0f ? -x : x;
    // Beyond 1: atan(a) = pi/2 - atan(1/a); then atan(v) = atan(c) + atan(u),
    // u = (v - c) / (1 + v c), for the nearest c = j/16, so |u| <= 1/32.
    const bool inverted = a > 1.0f;
    const double vd = inverted ? 1.0 / static_cast<double>(a) : static_cast<double>(a);
    const int64_t j = nearestInteger(vd * 16.0);
    const double c = static_cast<double>(j) / 16.0;

    const double ud = (vd - c) / (1.0 + vd * c);
    const double ud2 = ud * ud;
    double q = kAtanSeries[7].hi;
    for (int n = 6; n >= 1; --n) q = q * ud2 + kAtanSeries[n].hi;
    double angled = kAtanTable[j].hi + (kAtanTable[j].lo + (ud + ud * (ud2 * q)));
    if (inverted) angled = kHalfPi.hi - angled + kHalfPi.lo;
    float result;
    if (!roundsUnambiguously(angled, &result)) {
        DoubleDouble v = toDoubleDouble(a);
        if (inverted) v = a == kInfinity ? toDoubleDouble(0.0) : toDoubleDouble(1.0) / v;
        const DoubleDouble u = (v - toDoubleDouble(c)) / (v * c + toDoubleDouble(1.0));
        const DoubleDouble u2 = u * u;
        DoubleDouble p = kAtanSeries[kAtanSeries.size() - 1];
        for (int n = static_cast<int>(kAtanSeries.size()) - 2; n >= 0; --n) {
            p = p * u2 + kAtanSeries[n];
        }
        DoubleDouble angle = kAtanTable[j] + u * p;
        if (inverted) angle = kHalfPi - angle;
        result = roundToFloat(angle);
    }
    return x < 0.0f ? -result : result;
}

}  // namespace velmora::exact
