// The command line: three positional integers for the show, `--` options for the
// tool modes. Parsed once in main and handed to the mode that runs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace velmora {

struct Options {
    // Positional: velmora [WIDTH HEIGHT [FULLSCREEN]].
    int32_t width = 1920;
    int32_t height = 1080;
    bool fullscreen = true;
    // WIDTH and HEIGHT were given; without them full screen renders at the
    // desktop's size.
    bool sizeGiven = false;

    // --frame SECONDS --size WxH --out FILE.png
    std::optional<double> frameSeconds;
    int32_t sizeWidth = 0;  // from --size, 0 when not given
    int32_t sizeHeight = 0;
    std::string outPath;  // --out

    // --wav FILE [--seconds S]
    std::optional<std::string> wavPath;
    std::optional<double> seconds;

    // --events, --export-song FILE, --song FILE
    bool events = false;
    std::optional<std::string> exportSongPath;
    std::optional<std::string> songPath;
    // --patches SONG: the patches a MIDI --song plays with.
    std::optional<std::string> patchesPath;

    // --seed N: fixed LFO random seed (any mode).
    std::optional<uint32_t> seed;

    // --video FILE --size WxH [--fps N] [--from S] [--to S]
    std::optional<std::string> videoPath;
    int32_t fps = 60;
    std::optional<double> fromSeconds;
    std::optional<double> toSeconds;

    // --start S: play the live show from show time S.
    std::optional<double> startSeconds;

    // --scale F: every pass renders at F x the size, scaled up to the output
    // (live show, --frame, --video).
    double scale = 1.0;
    // --scale was given: the live show never chooses a render scale of its own.
    bool scaleGiven = false;
    // --av-offset MS: the live show's picture later (+) or earlier (-) against
    // the sound.
    int32_t avOffsetMs = 0;
    // --stats: the live show prints frame rates per scene and the audio
    // callback's load when it ends.
    bool stats = false;
    // --dev [DIR]: the authoring mode, with the stages and the song read from
    // the source tree DIR (empty: the tree the program was built from).
    std::optional<std::string> devDir;
};

}  // namespace velmora
