// The song source: a line-based text form of a song image, with its compiler
// (source -> image) and decompiler (image -> source). The decompiler writes plain
// explicit events, and compiling its output gives back the image byte for byte.
//
// A source is a list of sections; a line holding a section keyword starts one.
// `#` starts a comment. Numbers are decimal; times are ticks ("3007") or
// bar:beat:tick ("6:4:63": bar and beat count from 1, beats are quarters, and bars
// follow the time signatures of the tempo map: a bar of 7/8 lasts three and a
// half quarters, so its fourth beat is half as long). docs/song-format.md is the full
// reference: every statement, every patch and global byte with its range and
// neutral value, the route sources, speech, limits, and examples that compile and
// sound. Unset bytes are 0, which is silent for the gains and off-centre for pan,
// transpose and tuning, so the summary below sets only a few of each:
//
//   song
//     ticks_per_quarter 128
//     length 78319                      # the song's last tick (default: last event)
//     tempo 0 371519 4/4 8              # time, us per quarter, signature, spare byte
//   globals
//     master_low_pass 127               # the 22 global bytes by name (others 0)
//     extra 0                           # bytes stored after the 22
//   patch 0                             # programs 0, 1, 2, ... in order
//     osc1_waveform 1                   # patch bytes by name (others 0)
//     amp_env_gain 127
//     polyphony 4
//     route controller_7 127 output_level
//   speech
//     text "!DHAX_ !dAA_g "             # one text slot per line
//   pattern beat 512                    # name, length in ticks
//     hit 0 36 100 47                   # note on at 0, off 47 ticks later
//   channel 4
//     program 0 0                       # time, program (one the song has a patch for)
//     controller 1 7 100                # time, controller 1..7, value
//     bend 1 0 64                       # time, low byte, high byte
//     note 3007 36 100                  # time, note, velocity (0 = note-off)
//     play beat 6:1:0 times 8           # pattern, start [times N] [every TICKS]
//
// `bank`, `speech` and `tail` sections may instead hold the stored bytes as they
// are (`bytes 0a ff ...` in hex), and `speech` may give only `size N` for a size
// field with no block; the decompiler uses these for images whose sections are
// not laid out the usual way. Patterns hold the same events as channels, with
// times counted from the pattern's start. Events of one stream on the same tick
// keep the order in which they are written; tempo lines go in time order; a
// pattern must be defined before it is played. Errors name the file and line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "song/song_data.h"

namespace velmora {

// Mistakes that still compile (a tempo that looks like beats per minute, letters
// that are no phoneme, a patch that can make no sound) are added to warnings,
// when given, as "FILE:LINE: warning: ...".
bool parseSongSource(std::string_view text, const std::string& fileName, SongData& song,
                     std::string* error, std::vector<std::string>* warnings = nullptr);
bool compileSongSource(std::string_view text, const std::string& fileName,
                       std::vector<uint8_t>& image, std::string* error,
                       std::vector<std::string>* warnings = nullptr);

// How the decompiler lays out its text: the comment line at the top, and whether
// each channel's events get a bar:beat:tick comment at the first event of every bar.
struct SourceStyle {
    std::string heading = "Song source written from a song image.";
    bool barComments = false;
};

std::string writeSongSource(const SongData& song, const SourceStyle& style = {});
bool decompileSong(const uint8_t* image, size_t size, std::string& source, std::string* error);

}  // namespace velmora
