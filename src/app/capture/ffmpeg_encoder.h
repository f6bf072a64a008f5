// The video encoder of --video: the ffmpeg program, fed raw RGB frames on one
// pipe and 16-bit PCM on another, writing into a file we have already opened.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/piped_process.h"

namespace velmora {

enum class VideoFormat {
    Mp4,  // H.264 (yuv420p) and AAC: for sharing
    Mkv,  // FFV1 (RGB) and FLAC: lossless, decodes to exactly what was rendered
};

// The format a file name asks for by its extension (case ignored), if any.
std::optional<VideoFormat> videoFormatOf(const std::string& path);

struct EncoderSettings {
    std::string program;  // the ffmpeg executable
    VideoFormat format = VideoFormat::Mkv;
    int32_t width = 0;
    int32_t height = 0;
    int32_t fps = 60;
    uint32_t sampleRate = 44100;
    int outputFd = -1;       // the file ffmpeg fills, open
    std::string outputPath;  // the same file's name, for systems that pass names
};

// The ffmpeg arguments after the program name, for the two input pipes (video,
// audio) and the output as the platform names them. Exposed for the tests.
std::vector<std::string> ffmpegArguments(const EncoderSettings& settings);

class FfmpegEncoder {
public:
    // Polled while a write waits for ffmpeg: true gives up the write.
    using StopCheck = std::function<bool()>;

    // Starts ffmpeg and a thread that feeds it the interleaved stereo samples.
    // On failure returns null and says why in *error. A write to a pipe ffmpeg
    // left fails from then on.
    static std::unique_ptr<FfmpegEncoder> start(const EncoderSettings& settings,
                                                std::vector<int16_t> samples, StopCheck stop,
                                                std::string* error);
    // Kills ffmpeg's process group and reaps ffmpeg unless finish() has reaped it.
    ~FfmpegEncoder();
    FfmpegEncoder(const FfmpegEncoder&) = delete;
    FfmpegEncoder& operator=(const FfmpegEncoder&) = delete;

    // One frame: width x height RGB pixels, top row first.
    bool writeFrame(const uint8_t* rgb, std::string* error);
    // Ends the input and waits for ffmpeg; true when it exited 0 having taken
    // all of the sound. A stop asked for while it waits ends ffmpeg ("stopped").
    // False with ffmpeg's exit status or signal when it failed.
    bool finish(std::string* error);

private:
    FfmpegEncoder() = default;
    void feedAudio();
    void kill();

    std::unique_ptr<PipedProcess> process_;  // its input 1 is owned by the feeding thread
    size_t frameBytes_ = 0;
    std::vector<int16_t> samples_;
    StopCheck stop_;
    std::thread audioThread_;
    bool audioWritten_ = false;  // set by the thread when every sample went out
};

}  // namespace velmora
