// WAV header and sample bytes, written by hand so every system writes the same file.
#include "formats/wav_file.h"

#include <bit>

namespace velmora {
namespace {

// Least significant byte first whatever the host's order, so every system writes the same bytes.
void put32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

void put16(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace

std::array<uint8_t, kWavHeaderBytes> wavHeader(uint32_t sampleRate, uint16_t channels,
                                               uint32_t frameCount) {
    constexpr uint16_t kBitsPerSample = 16;
    // Two bytes per sample, so a stereo frame takes 4 bytes.
    const uint16_t blockAlign = static_cast<uint16_t>(channels * kBitsPerSample / 8);
    const uint32_t dataBytes = frameCount * blockAlign;
    std::array<uint8_t, kWavHeaderBytes> header{};
    uint8_t* at = header.data();
    const auto tag = [&](const char* text) {
        for (int i = 0; i < 4; ++i) *at++ = static_cast<uint8_t>(text[i]);
    };
    tag("RIFF");
    // The RIFF size counts everything after its own 8 bytes: 36 plus the data. For one second of
    // stereo at 44100 Hz this is 36 + 176400 = 176436.
    put32(at, static_cast<uint32_t>(kWavHeaderBytes - 8) + dataBytes), at += 4;
    tag("WAVE");
    tag("fmt ");
    // Length of the "fmt " chunk body that follows.
    put32(at, 16), at += 4;
    put16(at, 1), at += 2;  // integer PCM
    put16(at, channels), at += 2;
    put32(at, sampleRate), at += 4;
    // For 44100 Hz stereo: 44100 x 4 = 176400.
    put32(at, sampleRate * blockAlign), at += 4;  // bytes per second
    put16(at, blockAlign), at += 2;
    put16(at, kBitsPerSample), at += 2;
    tag("data");
    put32(at, dataBytes);
    return header;
}

bool writePcm16LittleEndian(std::FILE* stream, const int16_t* samples, size_t count) {
    // A little-endian host's samples are already in file order, so the buffer goes out in one
    // call. On other hosts each sample is split into bytes, and writing stops at the first short
    // write.
    if constexpr (std::endian::native == std::endian::little) {
        return std::fwrite(samples, sizeof(int16_t), count, stream) == count;
    } else {
        for (size_t i = 0; i < count; ++i) {
            const auto value = static_cast<uint16_t>(samples[i]);
            const uint8_t bytes[2] = {static_cast<uint8_t>(value),
                                      static_cast<uint8_t>(value >> 8)};
            if (std::fwrite(bytes, 1, 2, stream) != 2) return false;
        }
        return true;
    }
}

}  // namespace velmora
