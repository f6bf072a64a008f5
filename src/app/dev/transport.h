// The authoring mode's show clock: show time that can be paused, moved, jumped
// from scene to scene and looped, read from an injected clock so that every
// move can be checked without waiting.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace velmora {

class Transport {
public:
    // A clock reading in signed 64-bit nanoseconds.
    using ClockFunction = std::function<int64_t()>;

    // A stretch of show time that plays over and over: [startMs, endMs).
    struct Loop {
        int64_t startMs = 0;
        int64_t endMs = 0;
        bool operator==(const Loop&) const = default;
    };

    static constexpr int64_t kShortSeekMs = 1000;
    static constexpr int64_t kLongSeekMs = 10000;
    static constexpr int64_t kLoopMs = 4000;
    // Page Up within this much of a scene's start goes to the scene before, so
    // that pressing it again walks backwards instead of landing on the same start.
    static constexpr int64_t kPreviousSceneGraceMs = 1000;

    // Show time 0 at the clock's current reading, playing. sceneDurationsMs
    // gives the scenes in playing order.
    Transport(ClockFunction clock, std::vector<int64_t> sceneDurationsMs);

    // Show time now. It stands still while paused, goes back to a loop's start
    // when it reaches the loop's end, and holds (paused) on the show's last
    // millisecond instead of running past the end.
    int64_t showNs();
    int64_t showMs() { return showNs() / 1'000'000; }

    bool paused() const { return paused_; }
    void togglePause();
    // Moves by deltaMs (clamped to the show); a move that leaves the loop ends it.
    void seekBy(int64_t deltaMs);
    void seekTo(int64_t ms);
    // The latest scene start at least kPreviousSceneGraceMs before now (or 0).
    void previousScene();
    // The next scene start after now; nothing after the last scene's start.
    void nextScene();
    void toStart() { seekTo(0); }
    // Loops the next kLoopMs from now (cut before the show's last millisecond);
    // when a loop is set, clears it instead.
    void toggleLoop();

    const std::optional<Loop>& loop() const { return loop_; }
    // Counts the jumps asked for: seeks, scene jumps, Home.
    uint64_t seeks() const { return seeks_; }
    // Counts the loop's wraps back to its start (the sound wraps by itself).
    uint64_t wraps() const { return wraps_; }

    int64_t lengthMs() const { return lengthMs_; }
    // The scene playing at ms (the last one from its end on) and its start.
    int sceneAt(int64_t ms) const;
    int64_t sceneStartMs(int scene) const;

private:
    // Puts the show time at showNs now, keeping the pause state.
    void anchor(int64_t showNs);
    void moveTo(int64_t ms);

    ClockFunction clock_;
    std::vector<int64_t> sceneStartsMs_;  // one per scene, ascending from 0
    int64_t lengthMs_ = 0;
    int64_t anchorShowNs_ = 0;   // show time at anchorClockNs_
    int64_t anchorClockNs_ = 0;  // clock reading of the latest anchor
    bool paused_ = false;
    std::optional<Loop> loop_;
    uint64_t seeks_ = 0;
    uint64_t wraps_ = 0;
};

}  // namespace velmora
