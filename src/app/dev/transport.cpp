// Transport: anchored show time with pause, seeks, scene jumps and a loop.
#include "app/dev/transport.h"

#include <algorithm>
#include <utility>

namespace velmora {

// Each scene starts where the durations before it end: durations {3000, 5000} give starts {0,
// 3000} and a length of 8000.
Transport::Transport(ClockFunction clock, std::vector<int64_t> sceneDurationsMs)
    : clock_(std::move(clock)) {
    for (int64_t duration : sceneDurationsMs) {
        sceneStartsMs_.push_back(lengthMs_);
        lengthMs_ += duration;
    }
    anchorClockNs_ = clock_();
}

void Transport::anchor(int64_t showNs) {
    anchorShowNs_ = showNs;
    anchorClockNs_ = clock_();
}

// Show time is the anchored show time plus the clock time elapsed since the anchor.
int64_t Transport::showNs() {
    if (paused_) return anchorShowNs_;
    const int64_t nowNs = clock_();
    int64_t showNs = anchorShowNs_ + (nowNs - anchorClockNs_);
    // With a loop of 12000-16000 and a reading of 17500 ms, the modulo gives 12000 + 5500 % 4000 =
    // 13500. Re-anchoring there lets later readings run on from that point, and each read that
    // wraps counts one wrap.
    if (loop_ && showNs >= loop_->endMs * 1'000'000) {
        const int64_t startNs = loop_->startMs * 1'000'000;
        const int64_t lengthNs = (loop_->endMs - loop_->startMs) * 1'000'000;
        showNs = startNs + (showNs - startNs) % lengthNs;
        anchorShowNs_ = showNs;
        anchorClockNs_ = nowNs;
        ++wraps_;
    }
    // Past its end the show would close; an author wants to stay and go back.
    const int64_t lastNs = (lengthMs_ - 1) * 1'000'000;
    if (showNs >= lastNs) {
        showNs = lastNs;
        anchorShowNs_ = lastNs;
        paused_ = true;
    }
    return showNs;
}

// Anchoring first freezes, or resumes, the show exactly where it is read now.
void Transport::togglePause() {
    anchor(showNs());
    paused_ = !paused_;
}

void Transport::moveTo(int64_t ms) {
    // A target outside the loop clears the loop, so the show does not jump back into it.
    ms = std::clamp<int64_t>(ms, 0, lengthMs_ - 1);
    if (loop_ && (ms < loop_->startMs || ms >= loop_->endMs)) loop_.reset();
    anchor(ms * 1'000'000);
    ++seeks_;
}

void Transport::seekBy(int64_t deltaMs) {
    moveTo(showMs() + deltaMs);
}

void Transport::seekTo(int64_t ms) {
    moveTo(ms);
}

// With starts {0, 3000}, pressing at 3500 goes to 0 because 3000 is not at most 2500, while
// pressing at 4500 goes to 3000.
void Transport::previousScene() {
    const int64_t nowMs = showMs();
    int64_t target = 0;
    for (int64_t start : sceneStartsMs_) {
        if (start <= nowMs - kPreviousSceneGraceMs) target = start;
    }
    moveTo(target);
}

// When no start lies after now, nothing moves and no seek is counted.
void Transport::nextScene() {
    const int64_t nowMs = showMs();
    for (int64_t start : sceneStartsMs_) {
        if (start > nowMs) {
            moveTo(start);
            return;
        }
    }
}

void Transport::toggleLoop() {
    if (loop_) {
        loop_.reset();
        return;
    }
    // The loop ends before the show's last millisecond, where the show holds.
    const int64_t startMs = showMs();
    // When the start is already at the last millisecond, endMs equals startMs and no loop is set.
    const int64_t endMs = std::min(startMs + kLoopMs, lengthMs_ - 1);
    if (endMs > startMs) loop_ = Loop{startMs, endMs};
}

// Takes the last start at or before ms, so any ms past the end falls in the last scene.
int Transport::sceneAt(int64_t ms) const {
    int scene = 0;
    for (size_t i = 0; i < sceneStartsMs_.size(); ++i) {
        if (sceneStartsMs_[i] <= ms) scene = static_cast<int>(i);
    }
    return scene;
}

int64_t Transport::sceneStartMs(int scene) const {
    // at() throws std::out_of_range for a scene index outside the list.
    return sceneStartsMs_.at(static_cast<size_t>(scene));
}

}  // namespace velmora
