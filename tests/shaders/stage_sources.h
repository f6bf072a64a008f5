// The show's shader stages as embedded text, under the names the render graph uses.
#pragma once

namespace velmora::stage_sources {
extern const char quadVertexShader[];
extern const char fxaaVertexShader[];
extern const char introSceneShader[];
extern const char roomSceneShader[];
extern const char graveSceneShader[];
extern const char fxaaShader[];
extern const char roomScenePostShader[];
extern const char graveScenePostShader[];
}  // namespace velmora::stage_sources
