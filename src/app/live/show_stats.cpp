// --stats: frame times gathered per scene, summed up once the show is over.
#include "app/live/show_stats.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

namespace velmora {

namespace {

// With the header's constants, 100 ms in 10 µs steps gives 10,000 fine steps.
constexpr size_t kFineSteps = FrameStats::kFineNs / FrameStats::kFineStepNs;
// The coarse steps cover 100 ms to 60 s at 1 ms each, 59,900 of them. The +1 gives a frame of
// exactly kLongestNs its own last step, making 69,901 in all.
constexpr size_t kSteps =
    kFineSteps + (FrameStats::kLongestNs - FrameStats::kFineNs) / FrameStats::kCoarseStepNs + 1;

// Maps a time in 0..kLongestNs to its step: 16.7 ms gives 1,670, and 250 ms gives 10,000 + 150 =
// 10,150.
size_t stepOf(int64_t ns) {
    if (ns < FrameStats::kFineNs) return static_cast<size_t>(ns / FrameStats::kFineStepNs);
    return kFineSteps + static_cast<size_t>((ns - FrameStats::kFineNs) / FrameStats::kCoarseStepNs);
}

// Inverse of stepOf down to the step's lower edge: step 10,150 starts at 100 ms + 150 ms = 250 ms.
int64_t stepStartNs(size_t step) {
    if (step < kFineSteps) return static_cast<int64_t>(step) * FrameStats::kFineStepNs;
    return FrameStats::kFineNs +
           static_cast<int64_t>(step - kFineSteps) * FrameStats::kCoarseStepNs;
}

}  // namespace

void FrameStats::add(size_t scene, int64_t frameNs) {
    if (scene >= scenes_.size()) return;
    Scene& stats = scenes_[scene];
    // The counts are made at a scene's first frame, so a scene never drawn holds none.
    if (stats.counts.empty()) stats.counts.assign(kSteps, 0);
    // Only the step is clamped: a negative time counts in step 0. The total and the longest below
    // take frameNs as given.
    ++stats.counts[stepOf(std::clamp<int64_t>(frameNs, 0, kLongestNs))];
    ++stats.frames;
    stats.totalNs += frameNs;
    stats.longestNs = std::max(stats.longestNs, frameNs);
}

FrameStats::Summary FrameStats::summary(size_t scene) const {
    Summary summary;
    // An unknown scene or one with no frames gives the all-zero Summary.
    if (scene >= scenes_.size() || scenes_[scene].frames == 0) return summary;
    const Scene& stats = scenes_[scene];
    summary.frames = stats.frames;
    summary.meanFps =
        stats.totalNs > 0 ? summary.frames * 1e9 / static_cast<double>(stats.totalNs) : 0.0;
    // Nearest rank: the smallest time that the given share of the frames keep
    // to, to the step it was counted in.
    auto timeOfRankMs = [&stats](int64_t rank) {
        int64_t seen = 0;
        for (size_t step = 0; step < stats.counts.size(); ++step) {
            seen += stats.counts[step];
            // Reports the start of the step where the running count reaches the rank, so it errs
            // low by under 10 µs below 100 ms and under 1 ms above.
            if (seen >= rank) return static_cast<double>(stepStartNs(step)) / 1e6;
        }
        return static_cast<double>(kLongestNs) / 1e6;
    };
    // Ranks round up: 20 frames give rank (1900 + 99) / 100 = 19 and a median rank of 10.
    summary.p95FrameMs = timeOfRankMs((stats.frames * 95 + 99) / 100);
    summary.medianFrameMs = timeOfRankMs((stats.frames + 1) / 2);
    summary.longestFrameMs = static_cast<double>(stats.longestNs) / 1e6;
    return summary;
}

std::string formatStats(const FrameStats& frames, const std::vector<std::string>& sceneNames,
                        const AudioLoad* audio) {
    std::string text;
    char line[256];
    // Scenes are numbered from 1; an undrawn one prints as 0 frames with zero times.
    for (size_t i = 0; i < sceneNames.size(); ++i) {
        const FrameStats::Summary s = frames.summary(i);
        std::snprintf(line, sizeof line,
                      "velmora: stats: scene %zu (%s): %" PRId64
                      " frame%s, %.1f fps mean, 95th percentile frame time %.1f ms, median "
                      "%.1f ms, longest %.1f ms\n",
                      i + 1, sceneNames[i].c_str(), s.frames, s.frames == 1 ? "" : "s", s.meanFps,
                      s.p95FrameMs, s.medianFrameMs, s.longestFrameMs);
        text += line;
    }
    if (audio == nullptr) {
        text += "velmora: stats: sound: no audio device\n";
    } else {
        // 0 when the output was never open for any time.
        const double share =
            audio->openNs > 0 ? 100.0 * audio->busyNs / static_cast<double>(audio->openNs) : 0.0;
        std::snprintf(line, sizeof line,
                      "velmora: stats: sound: the audio callback used %.1f%% of one core, %" PRId64
                      " of %" PRId64 " callbacks late\n",
                      share, audio->lateCallbacks, audio->callbacks);
        text += line;
    }
    return text;
}

}  // namespace velmora
