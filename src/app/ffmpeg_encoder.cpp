// Starting ffmpeg without a shell, feeding its two pipes, and reaping it.
#include "app/ffmpeg_encoder.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

extern char** environ;

namespace velmora {
namespace {

// The fds ffmpeg finds its inputs and its output on.
constexpr int kVideoFd = 0;
constexpr int kAudioFd = 3;
constexpr int kOutputFd = 4;
// How often a write that waits for ffmpeg asks whether to give up.
constexpr int kPollMs = 100;

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Writes all of the bytes to a non-blocking pipe, waiting for room while `stop`
// says nothing. False when the reader went away or stop said so.
bool writeAll(int fd, const uint8_t* data, size_t size, const FfmpegEncoder::StopCheck& stop) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written > 0) {
            data += written;
            size -= static_cast<size_t>(written);
            continue;
        }
        if (written < 0 && errno != EAGAIN && errno != EINTR) return false;
        if (stop && stop()) return false;
        pollfd waiting{fd, POLLOUT, 0};
        ::poll(&waiting, 1, kPollMs);
    }
    return true;
}

}  // namespace

std::optional<VideoFormat> videoFormatOf(const std::string& path) {
    const std::string lower = lowerCase(path);
    if (endsWith(lower, ".mp4")) return VideoFormat::Mp4;
    if (endsWith(lower, ".mkv")) return VideoFormat::Mkv;
    return std::nullopt;
}

std::optional<std::string> findOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return std::nullopt;
    const std::string folders = path;
    size_t begin = 0;
    while (begin <= folders.size()) {
        size_t end = folders.find(':', begin);
        if (end == std::string::npos) end = folders.size();
        // An empty entry means the current folder.
        const std::filesystem::path folder =
            end > begin ? folders.substr(begin, end - begin) : std::string(".");
        const std::string candidate = (folder / name).string();
        struct stat info {};
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        begin = end + 1;
    }
    return std::nullopt;
}

std::vector<std::string> ffmpegArguments(const EncoderSettings& s) {
    const std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
    std::vector<std::string> args = {
        // -xerror: any error fails ffmpeg's exit status; without it a write of the
        // file's end that fails (a full disk) is printed and ffmpeg still exits 0.
        "-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-xerror",
        // Input 0: the pictures, raw RGB, top row first, at a fixed frame rate.
        "-f", "rawvideo", "-pix_fmt", "rgb24", "-video_size", size, "-framerate",
        std::to_string(s.fps), "-i", "pipe:" + std::to_string(kVideoFd),
        // Input 1: the sound, interleaved 16-bit stereo.
        "-f", "s16le", "-ar", std::to_string(s.sampleRate), "-ac", "2", "-i",
        "pipe:" + std::to_string(kAudioFd), "-map", "0:v:0", "-map", "1:a:0"};
    std::vector<std::string> codecs;
    std::string container;
    if (s.format == VideoFormat::Mp4) {
        // What players and sites take everywhere: H.264 in 4:2:0 with even sides
        // (an odd side gets one black line), BT.709 as HD video is tagged, AAC.
        codecs = {"-vf",
                  "pad=ceil(iw/2)*2:ceil(ih/2)*2,scale=out_color_matrix=bt709:out_range=tv,"
                  "format=yuv420p",
                  "-c:v",
                  "libx264",
                  "-preset",
                  "medium",
                  "-crf",
                  "18",
                  "-colorspace",
                  "bt709",
                  "-color_primaries",
                  "bt709",
                  "-color_trc",
                  "bt709",
                  "-color_range",
                  "tv",
                  "-c:a",
                  "aac",
                  "-b:a",
                  "192k",
                  "-movflags",
                  "+faststart"};
        container = "mp4";
    } else {
        // Lossless both ways: decoding gives back the exact pixels and samples.
        codecs = {"-c:v", "ffv1", "-pix_fmt", "bgr0", "-c:a", "flac"};
        container = "matroska";
    }
    args.insert(args.end(), codecs.begin(), codecs.end());
    // The format is named, since the file's name says nothing to ffmpeg, and the
    // output is the file we opened, reached through its descriptor.
    args.insert(args.end(), {"-f", container, "file:/dev/fd/" + std::to_string(kOutputFd)});
    return args;
}

std::unique_ptr<FfmpegEncoder> FfmpegEncoder::start(const EncoderSettings& settings,
                                                    std::vector<int16_t> samples, StopCheck stop,
                                                    std::string* error) {
    // A write to a pipe whose reader has gone must fail with EPIPE, not end us.
    ::signal(SIGPIPE, SIG_IGN);
    std::unique_ptr<FfmpegEncoder> encoder(new FfmpegEncoder);
    encoder->frameBytes_ = static_cast<size_t>(settings.width) * settings.height * 3;
    encoder->samples_ = std::move(samples);
    encoder->stop_ = std::move(stop);

    int video[2] = {-1, -1};
    int audio[2] = {-1, -1};
    if (::pipe2(video, O_CLOEXEC) != 0 || ::pipe2(audio, O_CLOEXEC) != 0) {
        *error = std::string("cannot make pipes for ffmpeg: ") + std::strerror(errno);
        for (int fd : {video[0], video[1], audio[0], audio[1]}) {
            if (fd >= 0) ::close(fd);
        }
        return nullptr;
    }
    // Above the fds the child's are moved to, so that no move overwrites another's source.
    int childVideo = ::fcntl(video[0], F_DUPFD_CLOEXEC, 10);
    int childAudio = ::fcntl(audio[0], F_DUPFD_CLOEXEC, 10);
    int childOutput = ::fcntl(settings.outputFd, F_DUPFD_CLOEXEC, 10);
    ::close(video[0]);
    ::close(audio[0]);
    encoder->videoFd_ = video[1];
    encoder->audioFd_ = audio[1];
    ::fcntl(encoder->videoFd_, F_SETFL, O_NONBLOCK);
    ::fcntl(encoder->audioFd_, F_SETFL, O_NONBLOCK);

    std::vector<std::string> args = ffmpegArguments(settings);
    args.insert(args.begin(), settings.program);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, childVideo, kVideoFd);
    posix_spawn_file_actions_adddup2(&actions, childAudio, kAudioFd);
    posix_spawn_file_actions_adddup2(&actions, childOutput, kOutputFd);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Its own process group, so a Ctrl-C at the terminal reaches us alone and we
    // end ffmpeg ourselves; default signal handling and an empty mask in it.
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&defaults, signal);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(
        &attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    const int failed = ::posix_spawn(&encoder->pid_, settings.program.c_str(), &actions,
                                     &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    closeFd(childVideo);
    closeFd(childAudio);
    closeFd(childOutput);
    if (failed != 0) {
        encoder->pid_ = -1;
        *error = "cannot start " + settings.program + ": " + std::strerror(failed);
        return nullptr;
    }
    encoder->audioThread_ = std::thread([raw = encoder.get()] { raw->feedAudio(); });
    return encoder;
}

FfmpegEncoder::~FfmpegEncoder() {
    kill();
}

void FfmpegEncoder::feedAudio() {
    audioWritten_ = writeAll(audioFd_, reinterpret_cast<const uint8_t*>(samples_.data()),
                             samples_.size() * sizeof(int16_t), stop_);
    closeFd(audioFd_);
}

bool FfmpegEncoder::writeFrame(const uint8_t* rgb, std::string* error) {
    if (writeAll(videoFd_, rgb, frameBytes_, stop_)) return true;
    *error = (stop_ && stop_()) ? "stopped" : "ffmpeg stopped taking frames";
    return false;
}

bool FfmpegEncoder::finish(std::string* error) {
    closeFd(videoFd_);
    if (audioThread_.joinable()) audioThread_.join();
    // ffmpeg may take long to finish the file, or never: a stop asked for while
    // it works ends it, as it would at any other moment of the capture.
    int status = 0;
    for (;;) {
        const pid_t reaped = ::waitpid(pid_, &status, WNOHANG);
        if (reaped == pid_) break;
        if (reaped < 0 && errno != EINTR) {
            *error = std::string("cannot wait for ffmpeg: ") + std::strerror(errno);
            kill();
            return false;
        }
        if (stop_ && stop_()) {
            kill();
            *error = "stopped";
            return false;
        }
        // A signal cuts the wait short.
        ::poll(nullptr, 0, kPollMs);
    }
    pid_ = -1;
    // ffmpeg's own verdict first: a failed ffmpeg explains why the sound or the
    // frames did not all go in.
    if (WIFSIGNALED(status)) {
        *error = "ffmpeg was ended by signal " + std::to_string(WTERMSIG(status));
        return false;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *error = "ffmpeg failed with status " + std::to_string(WEXITSTATUS(status));
        return false;
    }
    if (!audioWritten_) {
        *error = "ffmpeg exited (status 0) before it took all of the sound";
        return false;
    }
    return true;
}

void FfmpegEncoder::kill() {
    // ffmpeg runs in a process group of its own, led by it: the whole group goes,
    // whatever ffmpeg started.
    if (pid_ > 0) {
        ::kill(-pid_, SIGKILL);
        ::kill(pid_, SIGKILL);
    }
    // With ffmpeg gone the feeding thread's next write fails at once.
    closeFd(videoFd_);
    if (audioThread_.joinable()) audioThread_.join();
    if (pid_ > 0) {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
    pid_ = -1;
}

}  // namespace velmora
