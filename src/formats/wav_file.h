// The WAV files the program writes: 16-bit PCM, the canonical 44-byte header
// (RIFF, a 16-byte "fmt " chunk, "data") and the samples little-endian.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace velmora {

inline constexpr size_t kWavHeaderBytes = 44;

// The header of a 16-bit PCM file holding frameCount frames. The sizes are
// 32-bit: frameCount x channels x 2 + 36 must fit.
std::array<uint8_t, kWavHeaderBytes> wavHeader(uint32_t sampleRate, uint16_t channels,
                                               uint32_t frameCount);

// Writes count samples little-endian (on any host); false when the stream
// refused them.
bool writePcm16LittleEndian(std::FILE* stream, const int16_t* samples, size_t count);

}  // namespace velmora
