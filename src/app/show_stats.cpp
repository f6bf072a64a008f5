// --stats: frame times gathered per scene, summed up once the show is over.
#include "app/show_stats.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

namespace velmora {

void FrameStats::add(size_t scene, int64_t frameNs) {
    // Every frame time is kept, so memory grows with the show's length; a frame for an unknown
    // scene is dropped.
    if (scene < frameNs_.size()) frameNs_[scene].push_back(frameNs);
}

FrameStats::Summary FrameStats::summary(size_t scene) const {
    Summary summary;
    // Returning here also keeps the indexing below off an empty vector.
    if (scene >= frameNs_.size() || frameNs_[scene].empty()) return summary;
    // Sorting a copy keeps summary const and frameNs_ in drawing order; each call sorts all of the
    // scene's frames.
    std::vector<int64_t> sorted = frameNs_[scene];
    std::sort(sorted.begin(), sorted.end());
    int64_t totalNs = 0;
    for (int64_t ns : sorted) totalNs += ns;
    summary.frames = static_cast<int64_t>(sorted.size());
    summary.meanFps = totalNs > 0 ? summary.frames * 1e9 / static_cast<double>(totalNs) : 0.0;
    // Nearest rank: the smallest time that at least 95% of the frames keep to.
    const size_t rank = (sorted.size() * 95 + 99) / 100;
    // rank is at least 1 because sorted is not empty: 20 frames give rank 19, the 19th smallest
    // time, at index 18.
    summary.p95FrameMs = sorted[rank - 1] / 1e6;
    // Nearest-rank median: 20 frames read index 9 and 5 frames read index 2; these times are
    // exact.
    summary.medianFrameMs = sorted[(sorted.size() + 1) / 2 - 1] / 1e6;
    summary.longestFrameMs = sorted.back() / 1e6;
    return summary;
}

std::string formatStats(const FrameStats& frames, const std::vector<std::string>& sceneNames,
                        const AudioLoad* audio) {
    std::string text;
    char line[256];
    for (size_t i = 0; i < sceneNames.size(); ++i) {
        const FrameStats::Summary s = frames.summary(i);
        // "frames" stays plural even for a single frame.
        std::snprintf(line, sizeof line,
                      "velmora: stats: scene %zu (%s): %" PRId64
                      " frames, %.1f fps mean, 95th percentile frame time %.1f ms, median %.1f "
                      "ms, longest %.1f ms\n",
                      i + 1, sceneNames[i].c_str(), s.frames, s.meanFps, s.p95FrameMs,
                      s.medianFrameMs, s.longestFrameMs);
        text += line;
    }
    if (audio == nullptr) {
        text += "velmora: stats: sound: no audio device\n";
    } else {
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
