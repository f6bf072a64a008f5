// Small songs for the music tests, built as data and encoded into images.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "song/song_data.h"

namespace velmora::testing {

// A patch of the given number of routes (all parameters 0, polyphony 1).
inline std::vector<uint8_t> makePatch(int routes = 0) {
    std::vector<uint8_t> patch(kPatchHeaderSize + 3 * routes, 0);
    patch[88] = 1;
    patch[89] = static_cast<uint8_t>(routes);
    return patch;
}

// 128 ticks per quarter, no tempo records, every channel empty, a 23-byte globals
// block, a one-patch bank and one speech text.
inline SongData makeSong() {
    SongData song;
    song.ticksPerQuarter = 128;
    song.lengthTicks = 0;
    song.globals.assign(23, 0);
    song.bank = layOutBank({makePatch()});
    song.speech = layOutSpeech({"!hEH_lOW "});
    return song;
}

inline std::vector<uint8_t> encodeOrFail(const SongData& song) {
    std::vector<uint8_t> image;
    std::string error;
    EXPECT_TRUE(encodeSong(song, image, &error)) << error;
    return image;
}

}  // namespace velmora::testing
