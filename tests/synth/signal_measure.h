// Measurements on rendered buffers shared by the synthesizer unit tests:
// frequency from zero crossings, RMS, sine response and a power spectrum.
#pragma once

#include <cmath>
#include <complex>
#include <cstddef>
#include <vector>

#include "synth/dsp.h"

namespace velmora::test {

inline constexpr double kSampleRate = 44100.0;

// Frequency from the first and last rising zero crossings (linearly interpolated).
inline double zeroCrossingFrequency(const std::vector<float>& x, double sampleRate = kSampleRate) {
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (size_t i = 1; i < x.size(); ++i) {
        if (x[i - 1] < 0.0f && x[i] >= 0.0f) {
            const double t = static_cast<double>(i - 1) + x[i - 1] / (x[i - 1] - x[i]);
            if (crossings == 0) first = t;
            last = t;
            ++crossings;
        }
    }
    if (crossings < 2) return 0.0;
    return (crossings - 1) * sampleRate / (last - first);
}

inline double rms(const float* x, size_t n) {
    double sum = 0.0;
    for (size_t i = 0; i < n; ++i) sum += static_cast<double>(x[i]) * x[i];
    return std::sqrt(sum / static_cast<double>(n));
}

inline std::vector<float> sine(double frequency, size_t n, float amplitude = 1.0f,
                               double sampleRate = kSampleRate) {
    std::vector<float> x(n);
    for (size_t i = 0; i < n; ++i) {
        x[i] = amplitude * static_cast<float>(std::sin(2.0 * M_PI * frequency * i / sampleRate));
    }
    return x;
}

// Power of each bin 0..n/2 of a radix-2 FFT; n must be a power of two. Hann-windowed
// unless hann is false (for a sound whose onset matters, zero-padded by the caller).
inline std::vector<double> powerSpectrum(const float* x, size_t n, bool hann = true) {
    std::vector<std::complex<double>> a(n);
    for (size_t i = 0; i < n; ++i) {
        const double window = hann ? 0.5 - 0.5 * std::cos(2.0 * M_PI * i / n) : 1.0;
        a[i] = x[i] * window;
    }
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2.0 * M_PI / len);
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> wk = 1.0;
            for (size_t k = 0; k < len / 2; ++k) {
                const auto u = a[i + k];
                const auto v = a[i + k + len / 2] * wk;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                wk *= w;
            }
        }
    }
    std::vector<double> power(n / 2 + 1);
    for (size_t k = 0; k <= n / 2; ++k) power[k] = std::norm(a[k]);
    return power;
}

}  // namespace velmora::test
