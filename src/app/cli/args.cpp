// Command-line reading for the show and its tool modes.
#include "app/cli/args.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <vector>

#include "app/cli/seconds_text.h"
#include "platform/audio_out.h"
#include "platform/file_info.h"
#include "version/version.h"

namespace velmora {

const char kUsageLine[] =
    "usage: velmora [WIDTH HEIGHT [FULLSCREEN]] [OPTIONS], velmora --help lists the options";

std::optional<int32_t> readIntArgument(const std::string& text) {
    size_t i = 0;
    // The C library's white space: space, tab, newline, vertical tab, form feed, return.
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const size_t firstDigit = i;
    // Accumulated as a magnitude in 64 bits and checked per digit, so any number of
    // digits is read without overflow.
    int64_t magnitude = 0;
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > kLimit) return std::nullopt;
        ++i;
    }
    if (i == firstDigit) return std::nullopt;
    if (!negative && magnitude == kLimit) return std::nullopt;
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

std::optional<std::pair<int32_t, int32_t>> readSize(const std::string& text) {
    const size_t cross = text.find('x');
    if (cross == std::string::npos) return std::nullopt;
    auto readDimension = [](const std::string& part) -> std::optional<int32_t> {
        if (part.empty() || part.size() > 5) return std::nullopt;
        int32_t value = 0;
        for (char c : part) {
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + (c - '0');
        }
        if (value < 1 || value > kMaxSize) return std::nullopt;
        return value;
    };
    const auto width = readDimension(text.substr(0, cross));
    const auto height = readDimension(text.substr(cross + 1));
    if (!width || !height) return std::nullopt;
    return std::make_pair(*width, *height);
}

namespace {

ParseResult failure(const std::string& message) {
    ParseResult result;
    result.exitStatus = 2;
    // One line: the reason, then how to call the program.
    result.error = "velmora: " + message + "; " + kUsageLine + "\n";
    return result;
}

bool isCSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Every number option's text passes through this before it is converted: white
// space is dropped at both ends alike, and an empty value is refused rather than
// read as 0.
const CLI::Validator kNumberText(
    [](std::string& text) -> std::string {
        size_t first = 0;
        size_t last = text.size();
        while (first < last && isCSpace(text[first])) ++first;
        while (last > first && isCSpace(text[last - 1])) --last;
        text = text.substr(first, last - first);
        return text.empty() ? "needs a number, and the value is empty" : "";
    },
    "", "number text");

// Which options each mode reads. A mode is chosen by its own option (none: the live
// show), and any other option given must be in its row: an option that would be
// silently ignored is refused, naming it. A new option joins the rows of the modes
// that read it.
struct ModeRow {
    const CLI::Option* option;  // nullptr for the live show
    const char* name;
    std::vector<const CLI::Option*> reads;
};

// "--size" or "WIDTH HEIGHT" for the positional arguments.
std::string optionName(const CLI::Option* option) {
    return option->get_name().rfind("--", 0) == 0 ? option->get_name() : "WIDTH HEIGHT";
}

// The first option given that the chosen mode does not read, with the modes that do.
std::optional<std::string> unusedOption(const CLI::App& app, const ModeRow& chosen,
                                        const std::vector<ModeRow>& modes) {
    for (const CLI::Option* option : app.get_options()) {
        if (option->count() == 0 || option == chosen.option) continue;
        const auto& reads = chosen.reads;
        if (std::find(reads.begin(), reads.end(), option) != reads.end()) continue;
        std::string users;
        for (const ModeRow& mode : modes) {
            if (std::find(mode.reads.begin(), mode.reads.end(), option) == mode.reads.end()) {
                continue;
            }
            users += (users.empty() ? "" : ", ") + std::string(mode.name);
        }
        return optionName(option) + " is not used by " + chosen.name +
               (users.empty() ? "" : " (it goes with " + users + ")");
    }
    return std::nullopt;
}

// A time option must be a finite number of seconds; `positive` also refuses 0.
bool badSeconds(const CLI::Option* option, double value, bool positive) {
    if (option->count() == 0) return false;
    return !std::isfinite(value) || value < 0.0 || (positive && value == 0.0);
}

// A name the show plays as a song: a song source, a song image or a MIDI file,
// whatever the letters' case (Windows users meet .MID).
bool isSongFileName(const std::string& name) {
    const size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || name.find_first_of("/\\", dot) != std::string::npos) {
        return false;
    }
    std::string extension = name.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == "song" || extension == "bin" || extension == "mid" || extension == "midi";
}

}  // namespace

ParseResult parseOptions(int argc, const char* const* argv) {
    CLI::App app{"Kovra - Velmora: a real-time audiovisual show.", "velmora"};
    // A path such as /tmp/x stays a path on Windows too, not a "/x" option.
    app.allow_windows_style_options(false);
    app.footer(
        "Without options the show plays full screen at the desktop's size with sound; Escape "
        "ends it.\n"
        "WIDTH HEIGHT set the render size, FULLSCREEN 0 plays in a window of that size.\n"
        "A lone song, song image or MIDI file as the argument plays it: --song FILE.");

    std::vector<std::string> positionals;
    auto* positional =
        app.add_option("WIDTH HEIGHT FULLSCREEN", positionals,
                       "picture width and height in pixels (default: the desktop's size), full "
                       "screen unless the third is 0")
            ->type_name("");

    Options options;
    double frameSeconds = 0.0;
    double seconds = 0.0;
    double fromSeconds = 0.0;
    double toSeconds = 0.0;
    double startSeconds = 0.0;
    std::string sizeText;
    std::string wavPath;
    std::string exportSongPath;
    std::string songPath;
    std::string videoPath;
    std::string devDir;
    uint32_t seed = 0;

    auto* frame = app.add_option("--frame", frameSeconds,
                                 "render the picture at show time SECONDS to a PNG (needs --out)")
                      ->type_name("SECONDS");
    auto* size = app.add_option("--size", sizeText, "picture size for --frame and --video")
                     ->type_name("WxH");
    auto* out = app.add_option("--out", options.outPath, "PNG file written by --frame")
                    ->type_name("FILE.png");
    auto* wav = app.add_option("--wav", wavPath,
                               "render the soundtrack to a 44100 Hz 16-bit stereo WAV file")
                    ->type_name("FILE");
    auto* secondsOption =
        app.add_option("--seconds", seconds, "length of the --wav rendering")->type_name("S");
    auto* events = app.add_flag("--events", options.events, "print the song's note events as CSV");
    auto* exportSong =
        app.add_option("--export-song", exportSongPath, "write the embedded song image to FILE")
            ->type_name("FILE");
    auto* song = app.add_option("--song", songPath,
                                "use the song image, song source or Standard MIDI File in FILE")
                     ->type_name("FILE");
    std::string patchesPath;
    auto* patches = app.add_option("--patches", patchesPath,
                                   "with a MIDI --song: the patches of this song (default: the "
                                   "show's)")
                        ->type_name("SONG")
                        ->needs(song);
    auto* seedOption =
        app.add_option("--seed", seed, "fix the LFO random seed for a reproducible run")
            ->type_name("N");
    auto* video = app.add_option("--video", videoPath,
                                 "capture the show offline to a video with its soundtrack")
                      ->type_name("FILE");
    auto* fps =
        app.add_option(
               "--fps", options.fps,
               "frames per second of --video, and of the capture --frame matches (default 60)")
            ->type_name("N");
    auto* from =
        app.add_option("--from", fromSeconds, "show time where --video starts")->type_name("S");
    auto* to = app.add_option("--to", toSeconds, "show time where --video ends")->type_name("S");
    auto* start = app.add_option("--start", startSeconds, "play the live show from show time S")
                      ->type_name("S");
    auto* scale = app.add_option("--scale", options.scale,
                                 "render every pass at F x the size, scaled up (0.1 to 1; the show "
                                 "chooses one on a slow renderer when it is not given)")
                      ->type_name("F");
    auto* avOffset =
        app.add_option("--av-offset", options.avOffsetMs,
                       "show the live picture MS later (+) or earlier (-) against the sound")
            ->type_name("MS");
    auto* stats =
        app.add_flag("--stats", options.stats,
                     "print frame rates per scene and the sound's load when the show ends");

    auto* dev = app.add_option("--dev", devDir,
                               "authoring mode: stages and song from the source tree DIR, "
                               "reloaded when saved; pause, seek and loop keys")
                    ->type_name("[DIR]")
                    ->expected(0, 1);

    for (CLI::Option* number :
         {frame, size, secondsOption, seedOption, fps, from, to, start, scale, avOffset}) {
        number->transform(kNumberText);
    }
    // Mode options first: the first one given is the mode, and a second is refused.
    const std::vector<ModeRow> modes = {
        // --seed is taken by every mode, so that one command line can be reused for all.
        {frame, "--frame", {size, out, fps, song, patches, scale, seedOption}},
        {wav, "--wav", {secondsOption, song, patches, seedOption}},
        {events, "--events", {song, patches, seedOption}},
        {exportSong, "--export-song", {song, patches, seedOption}},
        {video, "--video", {size, fps, from, to, song, patches, seedOption, scale}},
        {start, "--start", {positional, song, patches, seedOption, scale, avOffset, stats}},
        {dev, "--dev", {positional, song, patches, seedOption, scale, avOffset, stats}},
        {nullptr, "the live show", {positional, song, patches, seedOption, scale, avOffset, stats}},
    };

    app.set_version_flag(
        "--version", [] { return versionText("velmora"); }, "print the program's version and exit");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        ParseResult result;
        result.output = app.help();
        return result;
    } catch (const CLI::CallForVersion& version) {
        ParseResult result;
        result.output = version.what() + std::string("\n");
        return result;
    } catch (const CLI::ParseError& error) {
        return failure(error.what());
    }

    const ModeRow* chosen = &modes.back();
    for (const ModeRow& mode : modes) {
        if (mode.option == nullptr || mode.option->count() == 0) continue;
        if (chosen->option != nullptr) {
            return failure(std::string(chosen->name) + " and " + mode.name + " cannot be combined");
        }
        chosen = &mode;
    }
    if (const auto unused = unusedOption(app, *chosen, modes)) return failure(*unused);
    if (frame->count() > 0 && out->count() == 0) return failure("--frame needs --out");

    // "--dev 800 600 0" gives no DIR: the number that follows --dev is the width.
    if (dev->count() > 0 && !devDir.empty() &&
        devDir.find_first_not_of("0123456789") == std::string::npos) {
        positionals.insert(positionals.begin(), devDir);
        devDir.clear();
    }

    // A song or MIDI file dropped on the program arrives as its one argument: it
    // plays as --song FILE. Numbers keep their meaning (WIDTH HEIGHT [FULLSCREEN]).
    bool songDropped = false;
    if (positionals.size() == 1 && song->count() == 0 && dev->count() == 0 &&
        isSongFileName(positionals[0]) && fileInfo(positionals[0]).isRegular) {
        songPath = positionals[0];
        positionals.clear();
        songDropped = true;
    }

    // The positional arguments, as the show reads them: with fewer than two the
    // defaults stand, and a fourth and later are never read.
    if (positionals.size() >= 2) {
        const char* names[] = {"WIDTH", "HEIGHT", "FULLSCREEN"};
        int32_t values[3] = {0, 0, 0};
        const size_t used = std::min<size_t>(positionals.size(), 3);
        for (size_t i = 0; i < used; ++i) {
            const auto value = readIntArgument(positionals[i]);
            if (!value) {
                return failure(std::string(names[i]) + " must be a 32-bit integer, not \"" +
                               positionals[i] + "\"");
            }
            values[i] = *value;
        }
        if (values[0] <= 0 || values[1] <= 0) {
            return failure("WIDTH and HEIGHT must be greater than 0");
        }
        options.width = values[0];
        options.height = values[1];
        options.sizeGiven = true;
        if (used == 3) options.fullscreen = values[2] != 0;
    }

    if (size->count() > 0) {
        const auto parsed = readSize(sizeText);
        if (!parsed) {
            return failure("--size must be WxH with both between 1 and " +
                           std::to_string(kMaxSize) + ", not \"" + sizeText + "\"");
        }
        options.sizeWidth = parsed->first;
        options.sizeHeight = parsed->second;
    }
    if (badSeconds(frame, frameSeconds, false) || badSeconds(secondsOption, seconds, true) ||
        badSeconds(from, fromSeconds, false) || badSeconds(to, toSeconds, false) ||
        badSeconds(start, startSeconds, false)) {
        return failure("times must be finite numbers of seconds, not below 0 (--seconds above 0)");
    }
    // Shorter than half a sample rounds to an empty file.
    if (secondsOption->count() > 0 && seconds * AudioOut::kSampleRate < 0.5) {
        return failure("--seconds " + formatSeconds(seconds) + " is shorter than one sample (" +
                       formatSeconds(1.0 / AudioOut::kSampleRate) + ")");
    }
    if (from->count() > 0 && to->count() > 0 && toSeconds <= fromSeconds) {
        return failure("--to must be later than --from");
    }
    if (fps->count() > 0 && (options.fps < 1 || options.fps > 1000)) {
        return failure("--fps must be between 1 and 1000");
    }
    options.scaleGiven = scale->count() > 0;
    if (scale->count() > 0 && !(options.scale >= 0.1 && options.scale <= 1.0)) {
        return failure("--scale must be a number from 0.1 to 1");
    }

    if (frame->count() > 0) options.frameSeconds = frameSeconds;
    if (wav->count() > 0) options.wavPath = wavPath;
    if (secondsOption->count() > 0) options.seconds = seconds;
    if (exportSong->count() > 0) options.exportSongPath = exportSongPath;
    if (app.count("--song") > 0 || songDropped) options.songPath = songPath;
    if (patches->count() > 0 && patchesPath.empty()) {
        return failure("--patches: an empty file name (give a song)");
    }
    if (patches->count() > 0) options.patchesPath = patchesPath;
    if (seedOption->count() > 0) options.seed = seed;
    if (video->count() > 0) options.videoPath = videoPath;
    if (from->count() > 0) options.fromSeconds = fromSeconds;
    if (to->count() > 0) options.toSeconds = toSeconds;
    if (start->count() > 0) options.startSeconds = startSeconds;
    if (dev->count() > 0) options.devDir = devDir;

    ParseResult result;
    result.options = options;
    return result;
}

}  // namespace velmora
