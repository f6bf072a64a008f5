// What a song's programs and global effects mean in Hz, ms, dB, cents and beats,
// read from the coefficients the synthesizer's own units compute from the bytes.
#pragma once

#include <string>

#include "song/song_image.h"
#include "synth/patch.h"

namespace velmora {

// One block of text: the globals, then every program of the bank in turn. Sets
// the synthesizer's process-wide sample rate to 44100 Hz.
std::string describeSong(const SongLayout& layout);

// The lines of one program, with beats counted at beatSeconds a beat. Sets the
// sample rate as describeSong does.
std::string describeProgram(const Patch& patch, double beatSeconds);

}  // namespace velmora
