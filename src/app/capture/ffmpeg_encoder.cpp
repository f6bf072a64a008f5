// ffmpeg's command line, and feeding its two pipes from a frame loop and a thread.
#include "app/capture/ffmpeg_encoder.h"

#include <algorithm>
#include <cctype>

namespace velmora {
namespace {

constexpr int kVideoInput = 0;
constexpr int kAudioInput = 1;

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::optional<VideoFormat> videoFormatOf(const std::string& path) {
    const std::string lower = lowerCase(path);
    if (endsWith(lower, ".mp4")) return VideoFormat::Mp4;
    if (endsWith(lower, ".mkv")) return VideoFormat::Mkv;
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
        std::to_string(s.fps), "-i", PipedProcess::inputName(kVideoInput),
        // Input 1: the sound, interleaved 16-bit stereo.
        "-f", "s16le", "-ar", std::to_string(s.sampleRate), "-ac", "2", "-i",
        PipedProcess::inputName(kAudioInput), "-map", "0:v:0", "-map", "1:a:0"};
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
    // The format is named, since the temporary file's name says nothing to ffmpeg.
    args.insert(args.end(), {"-f", container, PipedProcess::outputName(s.outputFd, s.outputPath)});
    return args;
}

std::unique_ptr<FfmpegEncoder> FfmpegEncoder::start(const EncoderSettings& settings,
                                                    std::vector<int16_t> samples, StopCheck stop,
                                                    std::string* error) {
    std::unique_ptr<FfmpegEncoder> encoder(new FfmpegEncoder);
    encoder->frameBytes_ = static_cast<size_t>(settings.width) * settings.height * 3;
    encoder->samples_ = std::move(samples);
    encoder->stop_ = std::move(stop);
    encoder->process_ =
        PipedProcess::start(settings.program, ffmpegArguments(settings), settings.outputFd, error);
    if (!encoder->process_) return nullptr;
    encoder->audioThread_ = std::thread([raw = encoder.get()] { raw->feedAudio(); });
    return encoder;
}

FfmpegEncoder::~FfmpegEncoder() {
    kill();
}

void FfmpegEncoder::feedAudio() {
    audioWritten_ = process_->write(kAudioInput, reinterpret_cast<const uint8_t*>(samples_.data()),
                                    samples_.size() * sizeof(int16_t), stop_);
    process_->closeInput(kAudioInput);
}

bool FfmpegEncoder::writeFrame(const uint8_t* rgb, std::string* error) {
    if (process_->write(kVideoInput, rgb, frameBytes_, stop_)) return true;
    *error = (stop_ && stop_()) ? "stopped" : "ffmpeg stopped taking frames";
    return false;
}

bool FfmpegEncoder::finish(std::string* error) {
    process_->closeInput(kVideoInput);
    if (audioThread_.joinable()) audioThread_.join();
    // ffmpeg's own verdict first: a failed ffmpeg explains why the sound or the
    // frames did not all go in. A stop asked for while it works ends it ("stopped"),
    // as it would at any other moment of the capture.
    std::string how;
    if (!process_->wait(&how, stop_)) {
        *error = how == "stopped" ? how : "ffmpeg " + how;
        return false;
    }
    if (!audioWritten_) {
        *error = "ffmpeg exited (status 0) before it took all of the sound";
        return false;
    }
    return true;
}

void FfmpegEncoder::kill() {
    if (!process_) return;
    process_->kill();
    // With ffmpeg gone the feeding thread's next write fails at once.
    process_->closeInput(kVideoInput);
    if (audioThread_.joinable()) audioThread_.join();
}

}  // namespace velmora
