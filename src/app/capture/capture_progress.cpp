// The progress line and summary of a capture.
#include "app/capture/capture_progress.h"

#include <cmath>

#include "platform/clock.h"

namespace velmora {
namespace {

// A live line is rewritten at most this often.
constexpr int64_t kRedrawNs = 250'000'000;

}  // namespace

std::string clockText(double seconds) {
    const int64_t whole = std::max<int64_t>(0, std::llround(seconds));
    char text[32];
    if (whole >= 3600) {
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(whole / 3600),
                      static_cast<long long>(whole / 60 % 60), static_cast<long long>(whole % 60));
    } else {
        std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(whole / 60),
                      static_cast<long long>(whole % 60));
    }
    return text;
}

// The units go up by 1000, not 1024. For example, 999 prints "999 bytes", 1500 prints "1.5 KB" and
// 2500000 prints "2.5 MB".
std::string sizeText(uint64_t bytes) {
    char text[32];
    if (bytes < 1000) {
        std::snprintf(text, sizeof text, "%llu bytes", static_cast<unsigned long long>(bytes));
    } else if (bytes < 1000 * 1000) {
        std::snprintf(text, sizeof text, "%.1f KB", static_cast<double>(bytes) / 1e3);
    } else {
        std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1e6);
    }
    return text;
}

CaptureProgress::CaptureProgress(int64_t totalFrames, std::FILE* out, bool live,
                                 ClockFunction clock)
    : total_(totalFrames),
      out_(out),
      live_(live),
      clock_(clock ? std::move(clock) : ClockFunction(&Clock::now)) {
    startNs_ = clock_();
    lastDrawNs_ = startNs_;
}

void CaptureProgress::framesDone(int64_t frames) {
    // done_ is recorded even when the line is not live, so that summary still reports the frame
    // count.
    done_ = frames;
    if (!live_) return;
    const int64_t now = clock_();
    // A redraw is skipped only when a line is already shown, less than 250 ms have passed and
    // frames is short of the total. So the first call and the final frame always draw.
    if (drawn_ && now - lastDrawNs_ < kRedrawNs && frames < total_) return;
    lastDrawNs_ = now;
    drawn_ = true;
    const double seconds = static_cast<double>(now - startNs_) / 1e9;
    // Worked example: 600 frames in 10 s gives 60 fps. With a total of 3600, that leaves 3000 / 60
    // = 50 s, printed as "0:50 left".
    const double rate = seconds > 0.0 ? static_cast<double>(frames) / seconds : 0.0;
    const std::string left =
        rate > 0.0 ? clockText(static_cast<double>(total_ - frames) / rate) + " left" : "";
    // Trailing spaces cover what a longer line before left behind.
    std::fprintf(out_, "\rvelmora: frame %lld of %lld, %.1f fps, %s    ",
                 static_cast<long long>(frames), static_cast<long long>(total_), rate,
                 left.c_str());
    std::fflush(out_);
}

void CaptureProgress::summary(const std::string& path, int32_t fps, uint64_t fileBytes) {
    // The newline ends the live line, so the summary starts on its own line.
    if (drawn_) std::fputc('\n', out_);
    const double seconds = static_cast<double>(elapsedNs()) / 1e9;
    // The seconds of video are done_ / fps. For example, 3600 frames at 60 fps gives 60.000 s.
    std::fprintf(out_, "velmora: wrote %s: %lld frame%s, %.3f s of video in %s (%.1f fps), %s\n",
                 path.c_str(), static_cast<long long>(done_), done_ == 1 ? "" : "s",
                 static_cast<double>(done_) / fps, clockText(seconds).c_str(),
                 seconds > 0.0 ? static_cast<double>(done_) / seconds : 0.0,
                 sizeText(fileBytes).c_str());
    std::fflush(out_);
}

}  // namespace velmora
