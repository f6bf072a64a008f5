// The soundtrack end to end through the real executable: --wav of the show's
// song, and the live show's sound (SDL's disk driver under Xvfb) compared
// sample for sample with --wav at the same seed.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The show's song ends with an event tick on frame 4793340; two seconds of
// tails follow, then the notes it leaves held are released and die away.
constexpr int64_t kSongEndFrame = 4793340;
constexpr int64_t kTailFrames = 2 * 44100;

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

class SoundEndToEnd : public testing::Test {
protected:
    void SetUp() override {
        const std::string binary = env("VELMORA_BINARY_DIR");
        const std::string source = env("VELMORA_SOURCE_DIR");
        ASSERT_FALSE(binary.empty() || source.empty()) << "run through ctest";
        velmora_ = binary + "/src/app/velmora";
        script_ = source + "/tests/app/live/live_sound_e2e.sh";
        char pattern[] = "/tmp/velmora-sound-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    // Runs the command with its stderr kept in dir_/NAME.err; the exit status.
    int run(const std::string& command, const std::string& name) {
        const int status = std::system((command + " 2>" + dir_ + "/" + name + ".err").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string output(const std::string& file) {
        std::ifstream in(dir_ + "/" + file);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::string stderrOf(const std::string& name) { return output(name + ".err"); }
    // The live show under Xvfb, played for four seconds with --seed 7 (and a song
    // file when one is given).
    int runScript(const std::string& caseName, const std::string& song = "") {
        return run("bash " + script_ + " " + velmora_ + " " + dir_ + " " + caseName + " 7 4 " +
                       song + " >" + dir_ + "/script.out",
                   "script");
    }

    struct Wav {
        SF_INFO info{};
        std::vector<int16_t> samples;
    };
    static bool readWav(const std::string& path, Wav& wav) {
        SNDFILE* file = sf_open(path.c_str(), SFM_READ, &wav.info);
        if (file == nullptr) return false;
        wav.samples.resize(static_cast<size_t>(wav.info.frames) * wav.info.channels);
        const sf_count_t read = sf_readf_short(file, wav.samples.data(), wav.info.frames);
        sf_close(file);
        return read == wav.info.frames;
    }

    std::string velmora_;
    std::string script_;
    std::string dir_;
};

// 16-bit little-endian samples, as SDL's disk driver writes them.
std::vector<int16_t> readRaw(const std::string& path) {
    std::ifstream rawFile(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(rawFile)), {});
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                          (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
    }
    return samples;
}

size_t firstNonZero(const std::vector<int16_t>& samples) {
    for (size_t i = 0; i < samples.size(); ++i) {
        if (samples[i] != 0) return i;
    }
    return samples.size();
}

TEST_F(SoundEndToEnd, WavOfTheShowSongHoldsTheWholeSongWithinTheLimits) {
    const std::string path = dir_ + "/song.wav";
    ASSERT_EQ(run(velmora_ + " --wav " + path, "wav"), 0) << stderrOf("wav");
    EXPECT_NE(stderrOf("wav").find("times real time"), std::string::npos) << stderrOf("wav");

    Wav wav;
    ASSERT_TRUE(readWav(path, wav));
    EXPECT_EQ(wav.info.samplerate, 44100);
    EXPECT_EQ(wav.info.channels, 2);
    EXPECT_EQ(wav.info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    // No cut at the end: the last 50 ms are silence, reached within seconds.
    EXPECT_GT(wav.info.frames, kSongEndFrame + kTailFrames);
    EXPECT_LT(wav.info.frames, kSongEndFrame + kTailFrames + 10 * 44100);
    const auto silent = std::find_if(wav.samples.rbegin(), wav.samples.rend(),
                                     [](int16_t s) { return s != 0; }) -
                        wav.samples.rbegin();
    EXPECT_GE(silent, 2 * 2205);
    EXPECT_LE(silent, 2 * 2205 + 1);  // the last sound may be in the left channel alone

    int16_t peak = 0;
    size_t loud = 0;
    for (int16_t s : wav.samples) {
        const int16_t magnitude = static_cast<int16_t>(s < 0 ? -s : s);
        if (magnitude > peak) peak = magnitude;
        if (magnitude > 1000) ++loud;
    }
    EXPECT_LE(peak, 32600);
    // Music, not silence: a good share of the song is well above the noise.
    EXPECT_GT(loud, wav.samples.size() / 20) << "peak " << peak;
}

TEST_F(SoundEndToEnd, WavPlaysASongFileLikeTheEmbeddedSong) {
    const std::string song = dir_ + "/show.song";
    ASSERT_EQ(run(velmora_ + " --export-song " + song, "export"), 0) << stderrOf("export");
    ASSERT_EQ(run(velmora_ + " --wav " + dir_ + "/embedded.wav --seconds 1.5", "embedded"), 0)
        << stderrOf("embedded");
    ASSERT_EQ(
        run(velmora_ + " --song " + song + " --wav " + dir_ + "/file.wav --seconds 1.5", "file"), 0)
        << stderrOf("file");
    Wav embedded, file;
    ASSERT_TRUE(readWav(dir_ + "/embedded.wav", embedded));
    ASSERT_TRUE(readWav(dir_ + "/file.wav", file));
    EXPECT_EQ(file.info.frames, 66150);
    EXPECT_TRUE(file.samples == embedded.samples);
    EXPECT_NE(firstNonZero(file.samples), file.samples.size());

    // A song file that cannot be read stops the mode before anything is written.
    EXPECT_EQ(run(velmora_ + " --song " + dir_ + "/missing.song --wav " + dir_ + "/x.wav", "bad"),
              2);
    EXPECT_FALSE(fs::exists(dir_ + "/x.wav"));
}

// Songs that once silenced the rest of the render with a NaN. The oscillator
// now averages a note far below hearing to finite values by itself; a chain
// of channels that overflows the float range is reset block by block, counted,
// and reported by a warning at the end, while the status stays 0.
TEST_F(SoundEndToEnd, WavKeepsPlayingPastValuesTheSynthesizerCannotHold) {
    struct Case {
        const char* song;
        bool warns;
        int heardFromMs;  // a stretch of 500 ms that must not be silent
        int16_t peakAtLeast;
    };
    // The low note's song has no sustain slope, so its second note (at 2 s)
    // fades within half a second; the chain's sine holds.
    for (const Case c :
         {Case{"lowest_note.song", false, 2000, 1}, Case{"aux_overflow.song", true, 3500, 5000}}) {
        const std::string path = dir_ + "/out.wav";
        const std::string song = env("VELMORA_SOURCE_DIR") + "/tests/app/" + c.song;
        ASSERT_EQ(run(velmora_ + " --song " + song + " --wav " + path + " --seconds 4", "wav"), 0)
            << c.song << ": " << stderrOf("wav");
        const std::string messages = stderrOf("wav");
        const size_t lastLine = messages.rfind('\n', messages.size() - 2);
        const std::string last = messages.substr(lastLine == std::string::npos ? 0 : lastLine + 1);
        EXPECT_EQ(last.rfind("velmora: warning: ", 0) == 0, c.warns) << c.song << ": " << messages;
        EXPECT_EQ(messages.find("voices ended: ") != std::string::npos, c.warns) << c.song;

        Wav wav;
        ASSERT_TRUE(readWav(path, wav)) << c.song;
        ASSERT_EQ(wav.info.frames, 4 * 44100) << c.song;
        const size_t from = 2 * static_cast<size_t>(c.heardFromMs) * 441 / 10;
        int16_t peak = 0;
        for (size_t i = from; i < from + 2 * 22050; ++i) {
            peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(wav.samples[i])));
        }
        EXPECT_GE(peak, c.peakAtLeast) << c.song;
    }
}

TEST_F(SoundEndToEnd, LiveShowSoundsLikeTheWavAtTheSameSeed) {
    ASSERT_EQ(runScript("disk"), 0) << output("script.out");
    const std::vector<int16_t> live = readRaw(dir_ + "/live.raw");

    const std::string path = dir_ + "/start.wav";
    ASSERT_EQ(run(velmora_ + " --seed 7 --wav " + path + " --seconds 3", "wav"), 0)
        << stderrOf("wav");
    Wav wav;
    ASSERT_TRUE(readWav(path, wav));
    ASSERT_EQ(wav.info.frames, 3 * 44100);

    // The device plays silence from the moment it opens until the player
    // starts, then the song from its first frame: align on the first sound.
    const size_t wavStart = firstNonZero(wav.samples);
    const size_t liveStart = firstNonZero(live);
    ASSERT_LT(wavStart, wav.samples.size()) << "the --wav output is silent";
    ASSERT_LT(liveStart, live.size()) << "the live output is silent";
    ASSERT_GE(liveStart, wavStart);
    const size_t offset = liveStart - wavStart;
    EXPECT_EQ(offset % 2, 0u) << "the song starts mid-frame";

    const size_t compared = 2 * 2 * 44100;  // the first two seconds
    ASSERT_GE(live.size(), offset + compared) << "the live run produced too little sound";
    for (size_t i = 0; i < compared; ++i) {
        ASSERT_EQ(live[offset + i], wav.samples[i])
            << "first difference at frame " << i / 2 << " of the song";
    }
}

// Runs of frames (sample pairs packed in one number) that are not both 0, each
// with the index of its first frame.
struct SoundingRun {
    size_t at = 0;
    std::vector<int32_t> frames;
};
std::vector<SoundingRun> soundingRuns(const std::vector<int16_t>& samples) {
    std::vector<SoundingRun> runs;
    bool inRun = false;
    for (size_t i = 0; i + 1 < samples.size(); i += 2) {
        if (samples[i] == 0 && samples[i + 1] == 0) {
            inRun = false;
            continue;
        }
        if (!inRun) runs.push_back({i / 2, {}});
        inRun = true;
        runs.back().frames.push_back(static_cast<int32_t>(static_cast<uint16_t>(samples[i])) << 16 |
                                     static_cast<uint16_t>(samples[i + 1]));
    }
    return runs;
}

// Through a real sound server: SDL's pulseaudio driver into a null sink whose
// monitor is recorded. Every sample that arrives is the one --wav renders, in
// order. What the server changes, it changes to keep time: when the feeder is
// late on a busy machine it plays silence (an underrun) and then drops the
// late samples it had no time for, so the song goes on where the clock is.
// So the recording is runs of the render, in order, each exact, separated by
// silence; between two runs the song may skip ahead but never back.
TEST_F(SoundEndToEnd, LiveShowThroughASoundServerPlaysTheWavsSamples) {
    if (std::system("command -v pulseaudio >/dev/null && command -v parec >/dev/null") != 0) {
        GTEST_SKIP() << "needs the pulseaudio and pulseaudio-utils packages";
    }
    ASSERT_EQ(runScript("pulse"), 0) << output("script.out");
    const std::vector<int16_t> live = readRaw(dir_ + "/live.raw");
    const std::string path = dir_ + "/start.wav";
    ASSERT_EQ(run(velmora_ + " --seed 7 --wav " + path + " --seconds 30", "wav"), 0)
        << stderrOf("wav");
    Wav wav;
    ASSERT_TRUE(readWav(path, wav));
    // The render as one run (its own rare frames at 0 kept, as 0).
    std::vector<int32_t> rendered;
    for (size_t i = 0; i + 1 < wav.samples.size(); i += 2) {
        rendered.push_back(static_cast<int32_t>(static_cast<uint16_t>(wav.samples[i])) << 16 |
                           static_cast<uint16_t>(wav.samples[i + 1]));
    }

    // A run shorter than this cannot be placed for sure (the song's first
    // frames are quiet and alike): it is counted, not checked.
    constexpr size_t kPlaceable = 64;
    size_t songAt = 0;  // render frame the previous run ended at
    size_t checked = 0, unplaced = 0, skipped = 0;
    const size_t silent = live.size() / 2 -
                          [&] {
                              size_t sounding = 0;
                              for (const auto& run : soundingRuns(live)) sounding += run.frames.size();
                              return sounding;
                          }();
    for (const SoundingRun& run : soundingRuns(live)) {
        if (run.frames.size() < kPlaceable) {
            unplaced += run.frames.size();
            continue;
        }
        // The frame 0s a run straddles in the render split it here; those rare
        // frames make the run's pieces look like two runs, each placed alike.
        const auto found = std::search(rendered.begin() + songAt, rendered.end(),
                                       run.frames.begin(), run.frames.end());
        ASSERT_NE(found, rendered.end())
            << "the recording's frames from " << run.at << " (" << run.frames.size()
            << " frames) are not a stretch of the render after frame " << songAt;
        const size_t foundAt = static_cast<size_t>(found - rendered.begin());
        if (checked > 0) skipped += foundAt - songAt;
        songAt = foundAt + run.frames.size();
        checked += run.frames.size();
    }
    EXPECT_GT(checked, 2 * 44100u) << "less than two seconds of sound placed";
    std::printf("recorded %zu frames: %zu placed exactly, %zu in runs too short to place, "
                "%zu silent; the song skipped %zu frames between runs\n",
                live.size() / 2, checked, unplaced, silent, skipped);
}

TEST_F(SoundEndToEnd, WithoutAnAudioDeviceTheShowGoesOnSilently) {
    EXPECT_EQ(runScript("no-audio"), 0) << output("script.out");
}

TEST_F(SoundEndToEnd, StartLateEndsWithTheShow) {
    EXPECT_EQ(runScript("start"), 0) << output("script.out");
}

TEST_F(SoundEndToEnd, TheLiveShowsLastSecondsFadeToSilence) {
    // A steady sine held past the show's end, played live from 110 s: its level
    // is the fade's gain, 0.75 at 110 s falling in a straight line to 0 at 111.5 s.
    const std::string song = env("VELMORA_SOURCE_DIR") + "/tests/app/fade_tone.song";
    ASSERT_EQ(runScript("start", song), 0) << output("script.out");
    const std::vector<int16_t> live = readRaw(dir_ + "/live.raw");
    const size_t first = firstNonZero(live) & ~size_t{1};
    ASSERT_LT(first, live.size()) << "the live output is silent";
    size_t last = live.size();
    while (last > first && live[last - 1] == 0) --last;

    // Peak of each 20 ms window (four and a half cycles of the tone) against the
    // gain at the window's middle. The tone's level comes from 110.2 s, clear of
    // the note's start as the show seeks into it.
    const size_t window = 2 * 882;
    auto peakAt = [&](size_t start) {
        int peak = 0;
        for (size_t i = start; i < std::min(last, start + window); ++i)
            peak = std::max(peak, std::abs(int{live[i]}));
        return peak;
    };
    auto gainAt = [](double seconds) { return std::clamp((111.5 - seconds) / 2.0, 0.0, 1.0); };
    const double level = peakAt(first + 10 * window) / gainAt(110.21);
    ASSERT_GT(level, 3000.0);
    size_t windows = 2;
    for (size_t start = first + 2 * window; start + window <= last; start += window, ++windows) {
        const double seconds = 110.0 + double(start - first) / 2 / 44100 + 0.01;
        EXPECT_NEAR(peakAt(start), level * gainAt(seconds), level * 0.01) << seconds << " s";
    }
    // Most of the fade was heard (the show closes its audio when its own clock
    // ends, so a device running late loses the very end) ...
    EXPECT_GE(windows, 60u) << "the sound stopped before 111.2 s";
    // ... and what comes after is silence.
    for (size_t i = last; i < live.size(); ++i) ASSERT_EQ(live[i], 0);
    EXPECT_LT(peakAt(last - window), level * 0.2) << "the sound ends on a step";
}

}  // namespace
