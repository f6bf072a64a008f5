// libFuzzer target for songs from outside the program: the image reader, the
// decoder and decompiler (whose output must compile back to the same bytes), and
// the source compiler for inputs that are text.
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "song/song_data.h"
#include "song/song_image.h"
#include "formats/song_source.h"

using velmora::fuzz::failWith;

namespace {

// Touches every record of a stream, as the player will.
unsigned walk(const velmora::StreamRef& stream, int bytes) {
    unsigned sum = 0;
    for (uint32_t i = 0; i < stream.count; ++i) {
        sum += stream.delta(i);
        for (int j = 3; j < bytes; ++j) sum += stream.byte(j, i);
    }
    return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace velmora;
    // An exact-size copy, so any read past the end is caught.
    const std::vector<uint8_t> image(data, data + size);
    SongLayout layout;
    std::string error;
    if (readSongImage(image.data(), image.size(), layout, &error)) {
        volatile unsigned sink = walk(layout.tempo, 10);
        for (const ChannelStreams& c : layout.channels) {
            sink = sink + walk(c.notes, 5) + walk(c.program, 4) + walk(c.bend, 5);
            for (const StreamRef& k : c.controllers) sink = sink + walk(k, 4);
        }
        for (const char* text : layout.texts) {
            if (text != nullptr) sink = sink + static_cast<unsigned>(std::string(text).size());
        }
        SongData song;
        if (!decodeSong(image.data(), image.size(), song, &error)) failWith("decode", error);
        const std::string source = writeSongSource(song);
        std::vector<uint8_t> again;
        if (!compileSongSource(source, "decompiled", again, &error)) failWith("recompile", error);
        if (again != image) failWith("round trip", "image -> source -> image differs");
    } else if (error.find("at byte ") == std::string::npos) {
        failWith("refusal without a byte", error);
    }
    const std::string text(image.begin(), image.end());
    std::vector<uint8_t> compiled;
    if (compileSongSource(text, "input", compiled, &error)) {
        if (!readSongImage(compiled.data(), compiled.size(), layout, &error)) {
            failWith("compiled image refused", error);
        }
    }
    return 0;
}
