// The real executable's --video: a lossless capture decodes to exactly the
// pictures of --frame and the sound of --wav, an .mp4 plays with the right frame
// count and length, and a capture stopped or refused leaves no file behind.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "executable_fixture.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// One second of the graveyard's drum phase at 64x36 and 10 frames a second.
constexpr int kWidth = 64;
constexpr int kHeight = 36;
constexpr int kFps = 10;
constexpr double kFrom = 46.0;
constexpr int kFrames = 10;
constexpr int kSampleRate = 44100;
const std::string kSpan = "--size 64x36 --fps 10 --from 46 --to 47 --seed 5";

class VideoModeExecutable : public testing::ExecutableTest {
protected:
    // Output of a command run through the shell (paths are ours and quoted).
    std::string capture(const std::string& command) {
        std::string text;
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            char buffer[4096];
            size_t n;
            while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
            ::pclose(pipe);
        }
        return text;
    }
    // "frames,width,height" of the first video stream, every frame decoded.
    std::string probeVideo(const std::string& file) {
        return capture(
            "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
            "stream=nb_read_frames,width,height -of csv=p=0 '" +
            file + "'");
    }
    // The decoded stream (v or a) as raw bytes: RGB frames or 16-bit stereo.
    std::string decode(const std::string& file, const char* stream, const char* format) {
        return capture("ffmpeg -v error -i '" + file + "' -map 0:" + stream + " -f " + format +
                       " -");
    }
    // A 16-bit stereo WAV file's samples, interleaved.
    std::vector<int16_t> readWav(const std::string& file) {
        SF_INFO info{};
        SNDFILE* wav = sf_open(file.c_str(), SFM_READ, &info);
        if (wav == nullptr) return {};
        std::vector<int16_t> samples(2 * info.frames);
        samples.resize(2 * sf_readf_short(wav, samples.data(), info.frames));
        sf_close(wav);
        return samples;
    }
    // Files left in the scratch folder other than the fixture's own.
    std::vector<std::string> leftovers() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            const std::string name = entry.path().filename().string();
            if (name != "stdout" && name != "stderr") names.push_back(name);
        }
        return names;
    }
};

TEST_F(VideoModeExecutable, LosslessCaptureIsTheFramesAndTheSoundOfTheOfflineModes) {
    ASSERT_EQ(run("--video '" + path("v.mkv") + "' " + kSpan), 0) << read("stderr");
    EXPECT_EQ(probeVideo(path("v.mkv")), "64,36,10\n");
    const std::string pictures = decode(path("v.mkv"), "v", "rawvideo -pix_fmt rgb24");
    const size_t frameBytes = kWidth * kHeight * 3;
    ASSERT_EQ(pictures.size(), kFrames * frameBytes);
    for (int k = 0; k < kFrames; ++k) {
        SCOPED_TRACE(k);
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.17g", kFrom + static_cast<double>(k) / kFps);
        ASSERT_EQ(run(std::string("--frame ") + seconds + " --fps 10 --size 64x36 --out '" +
                      path("f.png") + "'"),
                  0);
        const std::string frame = decode(path("f.png"), "v", "rawvideo -pix_fmt rgb24");
        EXPECT_TRUE(frame == pictures.substr(k * frameBytes, frameBytes));
    }

    // --wav renders from song time 0: the capture's sound is the last second of 47 s.
    const std::string sound = decode(path("v.mkv"), "a", "s16le");
    ASSERT_EQ(sound.size(), kSampleRate * 4u);
    ASSERT_EQ(run("--wav '" + path("w.wav") + "' --seconds 47 --seed 5"), 0);
    const std::vector<int16_t> samples = readWav(path("w.wav"));
    ASSERT_EQ(samples.size(), 2u * 47 * kSampleRate);
    const std::vector<int16_t> span(samples.begin() + 2 * 46 * kSampleRate, samples.end());
    ASSERT_EQ(span.size() * 2, sound.size());
    EXPECT_EQ(std::memcmp(span.data(), sound.data(), sound.size()), 0);
}

TEST_F(VideoModeExecutable, ScaledCaptureHoldsTheScaledFrame) {
    ASSERT_EQ(run("--video '" + path("v.mkv") +
                  "' --size 64x36 --fps 10 --from 46 --to 46.1 --scale 0.5"),
              0)
        << read("stderr");
    EXPECT_EQ(probeVideo(path("v.mkv")), "64,36,1\n");
    const std::string captured = decode(path("v.mkv"), "v", "rawvideo -pix_fmt rgb24");
    auto frame = [&](const std::string& scale) {
        EXPECT_EQ(
            run("--frame 46 --fps 10 --size 64x36" + scale + " --out '" + path("f.png") + "'"), 0);
        return decode(path("f.png"), "v", "rawvideo -pix_fmt rgb24");
    };
    EXPECT_TRUE(captured == frame(" --scale 0.5"));
    EXPECT_FALSE(captured == frame(""));
}

// The root mean square of interleaved 16-bit samples [begin, end).
double rms(const int16_t* begin, const int16_t* end) {
    double sum = 0.0;
    for (const int16_t* s = begin; s < end; ++s) sum += double(*s) * *s;
    return std::sqrt(sum / double(end - begin));
}

TEST_F(VideoModeExecutable, SoundFadesOutWithTheShowsLastTwoSeconds) {
    // 109 s to the end at 2 frames a second: 0.5 s before the fade, then the fade.
    ASSERT_EQ(run("--video '" + path("v.mkv") + "' --size 16x16 --fps 2 --from 109"), 0)
        << read("stderr");
    const std::string decoded = decode(path("v.mkv"), "a", "s16le");
    ASSERT_EQ(decoded.size(), 5u * kSampleRate / 2 * 4);
    std::vector<int16_t> sound(decoded.size() / 2);
    std::memcpy(sound.data(), decoded.data(), decoded.size());
    ASSERT_EQ(run("--wav '" + path("w.wav") + "' --seconds 111.5"), 0);
    const std::vector<int16_t> song = readWav(path("w.wav"));
    ASSERT_EQ(song.size(), 2u * 111 * kSampleRate + kSampleRate);
    const int16_t* songSpan = song.data() + 2 * 109 * kSampleRate;
    // Before the fade the song as it is; over the fade's last quarter at most a
    // quarter of the song's level, and silence at the end.
    const size_t fadeStart = kSampleRate;  // interleaved samples in 0.5 s
    EXPECT_EQ(std::memcmp(sound.data(), songSpan, fadeStart * sizeof(int16_t)), 0);
    const size_t lastQuarter = sound.size() - kSampleRate;
    EXPECT_GT(rms(songSpan + lastQuarter, songSpan + sound.size()), 100.0);
    EXPECT_LT(rms(sound.data() + lastQuarter, sound.data() + sound.size()),
              0.25 * rms(songSpan + lastQuarter, songSpan + sound.size()));
    EXPECT_LE(std::abs(sound.back()), 1);
}

TEST_F(VideoModeExecutable, Mp4PlaysWithTheFramesAndSoundOfTheSpan) {
    ASSERT_EQ(run("--video '" + path("v.mp4") + "' " + kSpan), 0) << read("stderr");
    EXPECT_EQ(probeVideo(path("v.mp4")), "64,36,10\n");
    EXPECT_EQ(capture("ffprobe -v error -select_streams v:0 -show_entries stream=codec_name,"
                      "pix_fmt -of csv=p=0 '" +
                      path("v.mp4") + "'"),
              "h264,yuv420p\n");
    const double soundSeconds =
        std::atof(capture("ffprobe -v error -select_streams a:0 -show_entries stream=duration -of "
                          "csv=p=0 '" +
                          path("v.mp4") + "'")
                      .c_str());
    EXPECT_NEAR(soundSeconds, 1.0, 0.03);
    // Not a terminal: one summary line with what was written.
    EXPECT_NE(read("stderr").find("10 frames, 1.000 s of video"), std::string::npos)
        << read("stderr");
}

TEST_F(VideoModeExecutable, InterruptedCaptureLeavesNoFile) {
    for (const char* signal : {"INT", "TERM"}) {
        SCOPED_TRACE(signal);
        // Long enough to be still rendering when the signal comes; the signal is sent
        // once the temporary file exists.
        const std::string script =
            "env -u DISPLAY -u WAYLAND_DISPLAY '" + executable_.string() + "' --video '" +
            path("v.mkv") + "' --size 160x90 --fps 30 --from 40 2>'" + path("stderr") +
            "' & pid=$!; for i in $(seq 200); do ls -A '" + folder_.string() +
            "' | grep -q 'v.mkv' && break; sleep 0.05; done; sleep 0.5; kill -" + signal +
            " $pid; wait $pid; echo $?";
        write("interrupt.sh", script);
        const int status = std::atoi(capture("bash '" + path("interrupt.sh") + "'").c_str());
        fs::remove(path("interrupt.sh"));
        EXPECT_EQ(status, 128 + (signal[0] == 'I' ? SIGINT : SIGTERM));
        EXPECT_NE(read("stderr").find("capture stopped"), std::string::npos) << read("stderr");
        EXPECT_EQ(leftovers(), std::vector<std::string>{});
        // ffmpeg was ended with it: no process still holds a file of the folder open.
        EXPECT_EQ(
            capture("ls -l /proc/[0-9]*/fd/ 2>/dev/null | grep -c -F '" + folder_.string() + "'"),
            "0\n");
    }
}

// An ffmpeg that fails, quits at once, never reads or reads everything and
// then hangs, with a signal before the last frame or while the capture waits
// for ffmpeg after it: never a file, never a wait for ever, ffmpeg always ended.
TEST_F(VideoModeExecutable, FaultyFfmpegNeverLeavesAFileNorAWait) {
    struct Case {
        const char* name;
        const char* behaviour;  // the fake ffmpeg's body
        const char* awaited;    // marker it leaves when the signal is due; "" for none
        const char* signal;
        int status;
        const char* said;
    };
    const Case cases[] = {
        {"exits 1", "exit 1", "", "", 1, "ffmpeg failed with status 1"},
        {"exits 0 at once", "exit 0", "", "", 1, "ffmpeg exited (status 0)"},
        // Frames of 160x90 outgrow a pipe's buffer: the first one waits.
        {"never reads, INT before the last frame", ": > \"$FAKE/due\"; exec sleep 1000", "due",
         "INT", 128 + SIGINT, "capture stopped; no file written"},
        {"reads all and hangs, INT after the last frame",
         "cat > /dev/null; cat <&3 > /dev/null; : > \"$FAKE/due\"; exec sleep 1000", "due", "INT",
         128 + SIGINT, "capture stopped; no file written"},
        {"reads all and hangs, HUP after the last frame",
         "cat > /dev/null; cat <&3 > /dev/null; : > \"$FAKE/due\"; exec sleep 1000", "due", "HUP",
         128 + SIGHUP, "capture stopped; no file written"},
    };
    const std::string fake = path("fake");
    const std::string out = path("out");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(fake);
        fs::remove_all(out);
        fs::create_directories(fake);
        fs::create_directories(out);
        {
            std::ofstream ffmpeg(fake + "/ffmpeg");
            ffmpeg << "#!/bin/sh\necho $$ > \"$FAKE/pid\"\n" << c.behaviour << "\n";
        }
        fs::permissions(fake + "/ffmpeg", fs::perms::owner_all);
        // A capture that does wait for ever is ended after a minute (status 124).
        std::string script = "export FAKE='" + fake +
                             "'; PATH=\"$FAKE:$PATH\" timeout -k 5 60 env -u DISPLAY '" +
                             executable_.string() + "' --video '" + out +
                             "/v.mkv' --size 160x90 --fps 10 --from 46 --to 47 >/dev/null 2>'" +
                             path("stderr") + "' & pid=$!; ";
        if (*c.awaited != '\0') {
            script += "for i in $(seq 2400); do [ -e \"$FAKE/" + std::string(c.awaited) +
                      "\" ] && break; sleep 0.05; done; kill -" + c.signal + " $pid; ";
        }
        // The status, then whether the fake ffmpeg outlived the capture.
        script +=
            "wait $pid; echo $?; fake=$(cat \"$FAKE/pid\"); "
            "kill -0 $fake 2>/dev/null && echo alive && kill -KILL $fake";
        write("run.sh", script);
        const std::string said = capture("timeout -k 5 150 bash '" + path("run.sh") + "'");
        EXPECT_EQ(said, std::to_string(c.status) + "\n") << read("stderr");
        EXPECT_NE(read("stderr").find(c.said), std::string::npos) << read("stderr");
        EXPECT_TRUE(fs::is_empty(out));
    }
}

TEST_F(VideoModeExecutable, RefusedCapturesSaySoAndLeaveNoFile) {
    struct Case {
        std::string arguments;
        std::string said;
        std::string pathVariable = "";  // run with this PATH when given
    };
    const Case cases[] = {
        {"--video '" + path("v.avi") + "' " + kSpan, ".mp4"},
        {"--video '" + path("none/v.mkv") + "' " + kSpan, "does not exist"},
        {"--video '" + path("v.mkv") + "' --size 64x36 --from 100 --to 120", "within the show"},
        {"--video '" + path("v.mkv") + "' " + kSpan, "apt-get install ffmpeg", "/nonexistent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const std::string setPath = c.pathVariable.empty() ? "" : "PATH=" + c.pathVariable + " ";
        const int raw = std::system(("env -u DISPLAY " + setPath + "'" + executable_.string() +
                                     "' " + c.arguments + " 2>'" + path("stderr") + "'")
                                        .c_str());
        EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 2);
        EXPECT_NE(read("stderr").find(c.said), std::string::npos) << read("stderr");
        EXPECT_EQ(leftovers(), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace velmora
