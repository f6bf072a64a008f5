// The values fed to the passes once per frame, before rendering: render size, scene
// time, then the music-sync values. Every row is stored into its pass whichever
// scene is current; a pass applies what it holds when it draws.
#pragma once

#include <cstdint>
#include <span>

#include "render/scene_sequence.h"

namespace dudarud {

// Milliseconds to seconds: the nearest float to t, divided by 1000 in float.
float seconds(int64_t ms);
// The nearest float to n.
float floatOf(int32_t n);

// One frame's readings of the note-time tables of channels 4 and 11, as plain values
// (times in ms, counts), so the music side can fill it from whatever holds them.
// Times with no such event carry the largest int64, which seconds() turns into a
// time so large that the shaders read it as never.
struct SyncSource {
    int64_t channel4UntilMs[2] = {};         // time until the next event, slots 0 and 1
    int32_t channel4Hits[2] = {};            // events so far, slots 0 and 1
    int64_t channel4SinceMs[2] = {};         // time since the latest event, slots 0 and 1
    int64_t channel11SinceMs = 0;            // time since the latest event of slot 0
    std::span<const int32_t> channel11Hits;  // events so far, every slot of channel 11
};

// Rows 1 to 9 (resolution of the anti-aliasing passes, iGlobalTime of the other five
// passes), then, when sync is given, the six music-sync rows. Passes are looked up
// afresh by scene index and name; a pass the sequence lacks is skipped.
void feedUniforms(SceneSequence& sequence, int32_t width, int32_t height, int64_t sceneTimeMs,
                  const SyncSource* sync = nullptr);

// The six music-sync rows alone, into the graveyard scene's passes.
void feedSyncUniforms(SceneSequence& sequence, const SyncSource& sync);

}  // namespace dudarud
