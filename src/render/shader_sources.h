// The show's GLSL stages, embedded at build time from src/shaders/*.glsl (their
// `#include "x.glsl"` lines already expanded). Nothing is read from disk at run time.
#pragma once

namespace velmora::shaders {

extern const char quadVertexShader[];      // quad_vertex.glsl: fragCoord 0..1
extern const char fxaaVertexShader[];      // fxaa_vertex.glsl: fragCoord in pixels
extern const char introSceneShader[];      // intro_scene.glsl
extern const char roomSceneShader[];       // room_scene.glsl: the corridor
extern const char graveSceneShader[];      // grave_scene.glsl: the graveyard
extern const char fxaaShader[];            // fxaa.glsl: anti-aliasing of both chains
extern const char roomScenePostShader[];   // room_scene_post.glsl
extern const char graveScenePostShader[];  // grave_scene_post.glsl

}  // namespace velmora::shaders
