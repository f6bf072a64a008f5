// Builds patch banks and global parameter blocks for synthesizer tests: patch
// bytes are written by name, starting from a plain sine patch that sustains.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "synth/patch.h"

namespace velmora::test {

class PatchBuilder {
public:
    PatchBuilder() : bytes_(90, 0) {
        namespace vp = voiceparam;
        namespace cp = channelparam;
        voice(vp::kPan, 64).voice(vp::kTranspose, 64);
        for (int n = 0; n < 3; ++n) {
            const int o = vp::kOscillator1 + n * vp::kOscillatorStride;
            voice(o + 2, 64).voice(o + 3, 64).voice(o + 4, 64);  // coarse, fine, width
        }
        oscillator(0, 3, 128);  // a full-level sine
        voice(vp::kFilter1 + 1, 128).voice(vp::kFilter2 + 1, 128).voice(vp::kFilterBalance, 64);
        voice(vp::kShaper + 1, 32).voice(vp::kShaper + 2, 128).voice(vp::kShaper + 3, 64);
        ampEnvelope(0, 0, 128, 64, 0, 128);
        modEnvelope(0, 0, 128, 64, 0, 128);
        channel(cp::kOutputLevel, 100);
        channel(cp::kShaper + 1, 32).channel(cp::kShaper + 2, 128).channel(cp::kShaper + 3, 64);
        channel(cp::kDelay, 64).channel(cp::kDelay + 1, 64).channel(cp::kDelay + 6, 64);
        channel(cp::kCompressor + 4, 64).channel(cp::kCompressor + 8, 64);
        polyphony(8);
    }

    PatchBuilder& voice(int index, uint8_t value) {
        bytes_[index] = value;
        return *this;
    }
    PatchBuilder& channel(int index, uint8_t value) {
        bytes_[channelparam::kFirstByte + index] = value;
        return *this;
    }
    // Oscillator n (0..2): waveform mode and level; tuning stays centred.
    PatchBuilder& oscillator(int n, uint8_t waveform, uint8_t level) {
        const int o = voiceparam::kOscillator1 + n * voiceparam::kOscillatorStride;
        return voice(o, waveform).voice(o + 5, level);
    }
    PatchBuilder& ampEnvelope(uint8_t a, uint8_t d, uint8_t s, uint8_t k, uint8_t r, uint8_t g) {
        return envelope(voiceparam::kAmpEnvelope, {a, d, s, k, r, g});
    }
    PatchBuilder& modEnvelope(uint8_t a, uint8_t d, uint8_t s, uint8_t k, uint8_t r, uint8_t g) {
        return envelope(voiceparam::kModEnvelope, {a, d, s, k, r, g});
    }
    PatchBuilder& polyphony(uint8_t voices) {
        bytes_[Patch::kPolyphonyByte] = voices;
        return *this;
    }
    PatchBuilder& route(uint8_t source, uint8_t amount, uint8_t destination) {
        bytes_[Patch::kRouteCountByte] += 1;
        bytes_.insert(bytes_.end(), {source, amount, destination});
        return *this;
    }
    std::vector<uint8_t>& bytes() { return bytes_; }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    PatchBuilder& envelope(int first, std::initializer_list<uint8_t> values) {
        int i = first;
        for (uint8_t v : values) bytes_[i++] = v;
        return *this;
    }

    std::vector<uint8_t> bytes_;
};

// A bank: the offset table followed by the patches, programs 0..n-1.
inline std::vector<uint8_t> makeBank(const std::vector<PatchBuilder>& patches) {
    std::vector<uint8_t> bank(4 * patches.size());
    for (size_t p = 0; p < patches.size(); ++p) {
        const uint32_t offset = static_cast<uint32_t>(bank.size());
        for (int b = 0; b < 4; ++b) bank[4 * p + b] = static_cast<uint8_t>(offset >> (8 * b));
        bank.insert(bank.end(), patches[p].bytes().begin(), patches[p].bytes().end());
    }
    return bank;
}

// Global parameters by name: no reverb input, global delay and master compressor
// off, master tone filter with its lowest high-pass and the low-pass bypassed.
struct GlobalBytes {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(23, 0);

    GlobalBytes() {
        bytes[0] = 63;    // reverb decay
        bytes[1] = 64;    // reverb damping
        bytes[4] = 64;    // delay wet: off
        bytes[5] = 64;    // delay feedback: none
        bytes[10] = 64;   // delay modulation phase
        bytes[12] = 127;  // low-pass bypassed
        bytes[17] = 64;   // compressor threshold
        bytes[21] = 64;   // compressor output gain
    }
    GlobalBytes& set(int index, uint8_t value) {
        bytes[index] = value;
        return *this;
    }
};

}  // namespace velmora::test
