// The show itself: seven passes in three scenes (intro, graveyard, corridor).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "render/scene_sequence.h"

namespace dudarud {

// Scene lengths in milliseconds, in playing order; 111500 ms in all.
constexpr int64_t kIntroDurationMs = 7000;
constexpr int64_t kGraveDurationMs = 62500;
constexpr int64_t kRoomDurationMs = 42000;
constexpr int64_t kShowDurationMs = kIntroDurationMs + kGraveDurationMs + kRoomDurationMs;

// The stage files each pass of the show is drawn with (src/shaders/...).
struct PassStages {
    std::string_view pass;
    std::string_view vertexFile;
    std::string_view fragmentFile;
};
inline constexpr PassStages kShowPasses[] = {
    {"roomScene", "quad_vertex.glsl", "room_scene.glsl"},
    {"roomFxaa", "fxaa_vertex.glsl", "fxaa.glsl"},
    {"roomScenePost", "quad_vertex.glsl", "room_scene_post.glsl"},
    {"graveScene", "quad_vertex.glsl", "grave_scene.glsl"},
    {"graveFxaa", "fxaa_vertex.glsl", "fxaa.glsl"},
    {"graveScenePost", "quad_vertex.glsl", "grave_scene_post.glsl"},
    {"introScene", "quad_vertex.glsl", "intro_scene.glsl"},
};

// The text of a stage file, includes expanded.
using StageSource = std::function<std::string(std::string_view file)>;

// The embedded copy of a stage file (empty for a name the show has no stage of).
std::string embeddedStage(std::string_view file);

// Replaces the sequence's scenes with the show at width x height, its stages
// from the embedded copies. Throws BuildError when a stage does not compile or
// link or a render target is incomplete.
void buildShow(SceneSequence& sequence, int32_t width, int32_t height);
// The same with the stages from another source (the authoring mode's files).
void buildShowFrom(SceneSequence& sequence, int32_t width, int32_t height,
                   const StageSource& stage);

}  // namespace dudarud
