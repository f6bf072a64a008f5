// Byte layouts of the instrument data in the song: the patch bank, one patch with
// its modulation routes, and the global effect parameters. These are read-only
// views over the song's bytes; nothing is copied. Multi-byte fields are little-endian.
#pragma once

#include <cstdint>

namespace velmora {

// Voice parameter bytes 0..58 of a patch.
namespace voiceparam {
inline constexpr int kPan = 0;
inline constexpr int kTranspose = 1;
// Oscillator n (0..2) starts at kOscillator1 + n * kOscillatorStride:
// waveform, flags, coarse, fine, width, level.
inline constexpr int kOscillator1 = 2;
inline constexpr int kOscillatorStride = 6;
// Filter n (0..1) starts at kFilter1 + n * 3: mode, cutoff, resonance.
inline constexpr int kFilter1 = 20;
inline constexpr int kFilter2 = 23;
inline constexpr int kFilterRouting = 26;
inline constexpr int kFilterBalance = 27;
// Shaper: type, drive, amount, extra.
inline constexpr int kShaper = 28;
// Envelopes: attack, decay, sustain, slope, release, gain.
inline constexpr int kAmpEnvelope = 32;
inline constexpr int kModEnvelope = 38;
// LFOs: waveform, key sync, one-shot, rate, start phase, polarity, amount.
inline constexpr int kLfo1 = 44;
inline constexpr int kLfo2 = 51;
inline constexpr int kRestartMode = 58;
inline constexpr int kCount = 59;
}  // namespace voiceparam

// Channel-strip parameters: patch bytes 59..87, indexed here from 0 (q0..q28).
namespace channelparam {
inline constexpr int kFirstByte = 59;
inline constexpr int kOutputLevel = 0;
inline constexpr int kAux1Return = 1;
inline constexpr int kAux2Return = 2;
inline constexpr int kAux1Send = 3;
inline constexpr int kAux2Send = 4;
inline constexpr int kReverbSend = 5;
inline constexpr int kDelaySend = 6;
inline constexpr int kEffectOrder = 7;
inline constexpr int kBassShelf = 8;
// Channel shaper: type, drive, amount, extra.
inline constexpr int kShaper = 9;
// Delay: wet, feedback, time left, time right, modulation rate, depth, phase.
inline constexpr int kDelay = 13;
// Compressor: mode, stereo, auto makeup, lookahead, threshold, ratio, attack,
// release, output gain.
inline constexpr int kCompressor = 20;
inline constexpr int kCount = 29;
}  // namespace channelparam

inline uint32_t readLe32(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// One modulation route: source 0..12+ (see params.h), amount (64 = none) and the
// patch byte index it modulates.
struct ModRoute {
    uint8_t source;
    uint8_t amount;
    uint8_t destination;
};

// One instrument: 59 voice bytes, 29 channel bytes, polyphony, route count, routes.
class Patch {
public:
    static constexpr int kPolyphonyByte = 88;
    static constexpr int kRouteCountByte = 89;
    static constexpr int kRoutesByte = 90;

    explicit Patch(const uint8_t* bytes) : bytes_(bytes) {}

    const uint8_t* bytes() const { return bytes_; }
    uint8_t byte(int index) const { return bytes_[index]; }
    uint8_t polyphony() const { return bytes_[kPolyphonyByte]; }
    uint8_t routeCount() const { return bytes_[kRouteCountByte]; }
    ModRoute route(int index) const {
        const uint8_t* r = bytes_ + kRoutesByte + 3 * index;
        return ModRoute{r[0], r[1], r[2]};
    }

private:
    const uint8_t* bytes_;
};

// A table of 32-bit offsets, one per program, each counted from the bank's first
// byte, followed by the patches. Programs are not bound-checked: a channel only
// selects programs the bank holds.
class PatchBank {
public:
    explicit PatchBank(const uint8_t* bytes) : bytes_(bytes) {}

    Patch patch(uint32_t program) const { return Patch(bytes_ + readLe32(bytes_ + 4 * program)); }

private:
    const uint8_t* bytes_;
};

// The 22 bytes of effect parameters shared by all channels (reverb 0..3, global
// delay 4..10, master tone filter 11..12, master compressor 13..21).
struct GlobalParams {
    static constexpr int kCount = 22;
    static constexpr int kReverb = 0;
    static constexpr int kDelay = 4;
    static constexpr int kToneHighPass = 11;
    static constexpr int kToneLowPass = 12;
    static constexpr int kCompressor = 13;

    // Each byte as an unsigned number into out[0..21].
    static void toFloats(const uint8_t* bytes, float* out) {
        for (int i = 0; i < kCount; ++i) out[i] = static_cast<float>(bytes[i]);
    }
};

}  // namespace velmora
