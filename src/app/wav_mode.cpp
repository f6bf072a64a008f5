// --wav FILE [--seconds S]: the soundtrack rendered offline into a 44100 Hz
// 16-bit stereo WAV file, through the same player, synthesizer and conversion
// as the live output, and as fast as the synthesizer can go.
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "app/modes.h"
#include "app/song_choice.h"
#include "music/music.h"
#include "music/soundtrack.h"
#include "platform/clock.h"
#include "synth/lfo_seed.h"

namespace velmora {

// Offline renders are reproducible: without --seed the LFOs draw from this.
inline constexpr uint32_t kOfflineLfoSeed = 1;

int runWav(const Options& options) {
    std::string error;
    const auto song = chooseSong(options, error);
    if (!song) {
        std::fprintf(stderr, "velmora: %s\n", error.c_str());
        return 2;
    }
    const std::string& path = *options.wavPath;
    // A WAV file holds at most 4 GiB of samples.
    constexpr double kMaxWavFrames = 4294967295.0 / 4.0 - 64.0;
    if (options.seconds && *options.seconds * Music::kSampleRate > kMaxWavFrames) {
        std::fprintf(stderr, "velmora: --seconds %g is longer than a WAV file can hold\n",
                     *options.seconds);
        return 2;
    }

    SF_INFO info{};
    info.samplerate = static_cast<int>(Music::kSampleRate);
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        std::fprintf(stderr, "velmora: cannot write %s: %s\n", path.c_str(), sf_strerror(nullptr));
        return 1;
    }

    const int64_t startNs = Clock::now();
    // Before the synthesizer is first initialised: its voices draw their seeds
    // there and at every reset after it.
    setLfoSeed(options.seed.value_or(kOfflineLfoSeed));
    Music music(song->data(), song->size());
    music.start(false);

    SoundtrackLength length;
    if (options.seconds) {
        length.frames = static_cast<uint64_t>(std::llround(*options.seconds * Music::kSampleRate));
    }
    bool writeFailed = false;
    const uint64_t frames =
        renderSoundtrack(music.player(), length, [&](const int16_t* samples, uint32_t count) {
            writeFailed = sf_writef_short(file, samples, count) != static_cast<sf_count_t>(count);
            return !writeFailed;
        });
    if (writeFailed) {
        std::fprintf(stderr, "velmora: cannot write %s: %s\n", path.c_str(), sf_strerror(file));
        sf_close(file);
        return 1;
    }
    if (sf_close(file) != 0) {
        std::fprintf(stderr, "velmora: cannot finish %s\n", path.c_str());
        return 1;
    }

    const double seconds = static_cast<double>(Clock::now() - startNs) / 1e9;
    const double soundSeconds = static_cast<double>(frames) / Music::kSampleRate;
    std::fprintf(stderr, "velmora: wrote %s: %.3f s of sound in %.3f s, %.1f times real time\n",
                 path.c_str(), soundSeconds, seconds, seconds > 0.0 ? soundSeconds / seconds : 0.0);
    return 0;
}

}  // namespace velmora
