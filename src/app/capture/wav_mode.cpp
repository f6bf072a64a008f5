// --wav FILE [--seconds S]: the soundtrack rendered offline into a 44100 Hz
// 16-bit stereo WAV file, through the same player, synthesizer and conversion
// as the live output, and as fast as the synthesizer can go.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/cli/modes.h"
#include "app/cli/seconds_text.h"
#include "app/songs/song_choice.h"
#include "formats/wav_file.h"
#include "music/music.h"
#include "music/song_player.h"
#include "music/soundtrack.h"
#include "platform/clock.h"
#include "platform/exit_status.h"
#include "platform/output_file.h"
#include "platform/stop_request.h"
#include "synth/lfo_seed.h"

namespace velmora {

namespace {

// A WAV file's sizes are 32-bit: the data chunk holds at most 4 GiB less its header.
constexpr uint64_t kBytesPerFrame = 4;
constexpr uint64_t kMaxWavFrames = (UINT32_MAX - kWavHeaderBytes) / kBytesPerFrame;

// The longest a released tail may take to die away: a minute.
constexpr uint64_t kReleaseLimitFrames = 60 * 44100;

int fail(const std::string& message) {
    std::fprintf(stderr, "velmora: %s\n", message.c_str());
    return kExitUsage;
}

}  // namespace

int runWav(const Options& options) {
    std::string error;
    const auto song = chooseSong(options, error);
    if (!song) return fail(error);

    SoundtrackLength length;
    uint64_t frames = 0;
    if (options.seconds) {
        const double exact = *options.seconds * Music::kSampleRate;
        if (exact > static_cast<double>(kMaxWavFrames)) {
            return fail("--seconds " + formatSeconds(*options.seconds) +
                        " is longer than a WAV file can hold (" +
                        formatSeconds(kMaxWavFrames / double{Music::kSampleRate}) + ")");
        }
        // At least one frame: the command line refuses a shorter --seconds.
        frames = std::max<uint64_t>(1, std::llround(exact));
        length.frames = frames;
    } else {
        // Notes still held when the tail is over are released and the render
        // ends once they have died away: the file is sized for the longest wait.
        length.releaseLimitFrames = kReleaseLimitFrames;
        frames = wholeSongFrames(song->data(), song->size(), length.tailFrames) +
                 length.releaseLimitFrames;
        if (frames > kMaxWavFrames) {
            return fail("the song with its tail lasts " +
                        formatSeconds(frames / double{Music::kSampleRate}) +
                        ", longer than a WAV file can hold (" +
                        formatSeconds(kMaxWavFrames / double{Music::kSampleRate}) +
                        "); give --seconds to render part of it");
        }
    }
    const uint64_t bytes = kWavHeaderBytes + frames * kBytesPerFrame;

    const std::string& path = *options.wavPath;
    // Ours first, so that the output file's handler, which removes the temporary
    // file, hands a stop request on to it.
    catchStopRequests();
    auto out = OutputFile::open(path, &error);
    if (!out || !out->ensureRoom(bytes, &error)) return fail(error);
    std::FILE* file = out->stream();
    const auto header = wavHeader(Music::kSampleRate, 2, static_cast<uint32_t>(frames));
    if (file == nullptr || std::fwrite(header.data(), 1, header.size(), file) != header.size()) {
        return fail("cannot write \"" + path + "\": " + std::strerror(errno));
    }

    const int64_t startNs = Clock::now();
    // Before the synthesizer is first initialised: its voices draw their seeds
    // there and at every reset after it.
    setLfoSeed(options.seed.value_or(kOfflineLfoSeed));
    Music music(song->data(), song->size());
    music.start(false);

    bool writeFailed = false;
    const uint64_t written =
        renderSoundtrack(music.player(), length, [&](const int16_t* samples, uint32_t count) {
            writeFailed = !writePcm16LittleEndian(file, samples, size_t{count} * 2);
            return !writeFailed && !stopRequested();
        });
    if (stopRequested()) {
        out->discard();
        return endStoppedOutput("velmora", "wav render");
    }
    // The header names the frames that were asked for; a render that ended
    // elsewhere gets the header of what it gave.
    if (!writeFailed && written != frames) {
        const auto actual = wavHeader(Music::kSampleRate, 2, static_cast<uint32_t>(written));
        writeFailed = std::fseek(file, 0, SEEK_SET) != 0 ||
                      std::fwrite(actual.data(), 1, actual.size(), file) != actual.size() ||
                      std::fseek(file, 0, SEEK_END) != 0;
    }
    if (writeFailed) {
        return fail("cannot write \"" + path + "\": " + std::strerror(errno));
    }
    if (!out->commit(&error)) return fail(error);

    const double seconds = static_cast<double>(Clock::now() - startNs) / 1e9;
    const double soundSeconds = static_cast<double>(written) / Music::kSampleRate;
    std::fprintf(stderr, "velmora: wrote %s: %.3f s of sound in %.3f s, %.1f times real time\n",
                 path.c_str(), soundSeconds, seconds, seconds > 0.0 ? soundSeconds / seconds : 0.0);
    // The file is whole and playable, but it has gaps the song did not ask for.
    const NonFiniteResets resets = music.player().synth().nonFiniteResets();
    if (resets.total() > 0) {
        std::fprintf(stderr,
                     "velmora: warning: the song drove the synthesizer to NaN or infinite values; "
                     "it recovered with a moment of silence each time (voices ended: %u, "
                     "channel strips cleared: %u, master chain cleared: %u)\n",
                     resets.voices, resets.strips, resets.master);
    }
    return 0;
}

}  // namespace velmora
