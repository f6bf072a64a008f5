// Builds the show's passes and scenes from the embedded shader stages.
#include "render/show.h"

#include "render/shader_sources.h"

namespace dudarud {

void buildShow(SceneSequence& sequence, int32_t width, int32_t height) {
    namespace sh = velmora::shaders;
    sequence.scenes.clear();

    auto roomScene =
        Buffer::create(width, height, "roomScene", sh::quadVertexShader, sh::roomSceneShader);
    auto roomFxaa = Buffer::create(width, height, "roomFxaa", sh::fxaaVertexShader, sh::fxaaShader,
                                   {roomScene});
    auto roomScenePost = Buffer::create(width, height, "roomScenePost", sh::quadVertexShader,
                                        sh::roomScenePostShader, {roomFxaa});
    auto graveScene =
        Buffer::create(width, height, "graveScene", sh::quadVertexShader, sh::graveSceneShader);
    auto graveFxaa = Buffer::create(width, height, "graveFxaa", sh::fxaaVertexShader,
                                    sh::fxaaShader, {graveScene});
    auto graveScenePost = Buffer::create(width, height, "graveScenePost", sh::quadVertexShader,
                                         sh::graveScenePostShader, {graveFxaa});
    auto introScene =
        Buffer::create(width, height, "introScene", sh::quadVertexShader, sh::introSceneShader);

    sequence.scenes.emplace_back(introScene, kIntroDurationMs);
    sequence.scenes.emplace_back(graveScenePost, kGraveDurationMs);
    sequence.scenes.emplace_back(roomScenePost, kRoomDurationMs);
}

}  // namespace dudarud
