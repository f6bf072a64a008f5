// Progress of a long capture on stderr: one line rewritten in place while stderr
// is a terminal, and a summary line at the end in any case.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace velmora {

class CaptureProgress {
public:
    // A clock reading in nanoseconds; tests pass their own.
    using ClockFunction = std::function<int64_t()>;

    // live: rewrite a line as frames are done (stderr is a terminal).
    CaptureProgress(int64_t totalFrames, std::FILE* out, bool live, ClockFunction clock = nullptr);

    // frames of the total are done; on a live line at most a few rewrites a second.
    void framesDone(int64_t frames);
    // Ends the live line and writes the summary: frames, seconds of video, time
    // taken and the file's size.
    void summary(const std::string& path, int32_t fps, uint64_t fileBytes);

private:
    int64_t elapsedNs() const { return clock_() - startNs_; }

    int64_t total_;
    std::FILE* out_;
    bool live_;
    ClockFunction clock_;
    int64_t startNs_ = 0;
    int64_t lastDrawNs_ = 0;
    int64_t done_ = 0;
    bool drawn_ = false;
};

// "1:05" or "1:02:05": a count of seconds as a reader takes in at a glance.
std::string clockText(double seconds);
// "512 bytes", "12.3 KB", "4.5 MB".
std::string sizeText(uint64_t bytes);

}  // namespace velmora
