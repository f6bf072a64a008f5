// The show itself: seven passes in three scenes (intro, graveyard, corridor).
#pragma once

#include <bitset>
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

// Which scenes a build makes, by playing index (0 intro, 1 graveyard, 2 corridor).
// A scene left out keeps its place and length in the sequence but has no passes:
// nothing of it is compiled or allocated.
using SceneChoice = std::bitset<3>;
inline constexpr SceneChoice kEveryScene{0b111};

// The scenes' names in playing order ("intro", "graveyard", "corridor"), and
// "after the end" for any other index.
const char* sceneName(int scene);

// The scene shown at show time showMs (0 to 2), or -1 before 0 or past the end.
int sceneShownAt(int64_t showMs);
// The scenes shown at some show time in [fromMs, toMs).
SceneChoice scenesShownBetween(int64_t fromMs, int64_t toMs);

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
// The same for the chosen scenes only (a still or a part of the show needs no more).
void buildShowScenes(SceneSequence& sequence, int32_t width, int32_t height, SceneChoice which,
                     const StageSource& stage = &embeddedStage);

}  // namespace dudarud
