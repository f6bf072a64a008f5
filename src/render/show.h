// The show itself: seven passes in three scenes (intro, graveyard, corridor).
#pragma once

#include <cstdint>

#include "render/scene_sequence.h"

namespace dudarud {

// Scene lengths in milliseconds, in playing order; 111500 ms in all.
constexpr int64_t kIntroDurationMs = 7000;
constexpr int64_t kGraveDurationMs = 62500;
constexpr int64_t kRoomDurationMs = 42000;

// Replaces the sequence's scenes with the show at width x height. Throws BuildError
// when a stage does not compile or link or a render target is incomplete.
void buildShow(SceneSequence& sequence, int32_t width, int32_t height);

}  // namespace dudarud
