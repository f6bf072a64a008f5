// Builds the show's passes and scenes from its shader stages.
#include "render/show.h"

#include <unordered_map>

#include "render/shader_sources.h"

namespace dudarud {

std::string embeddedStage(std::string_view file) {
    namespace sh = velmora::shaders;
    static const std::unordered_map<std::string_view, const char*> kEmbedded = {
        {"quad_vertex.glsl", sh::quadVertexShader},
        {"fxaa_vertex.glsl", sh::fxaaVertexShader},
        {"intro_scene.glsl", sh::introSceneShader},
        {"room_scene.glsl", sh::roomSceneShader},
        {"grave_scene.glsl", sh::graveSceneShader},
        {"fxaa.glsl", sh::fxaaShader},
        {"room_scene_post.glsl", sh::roomScenePostShader},
        {"grave_scene_post.glsl", sh::graveScenePostShader},
    };
    const auto found = kEmbedded.find(file);
    return found == kEmbedded.end() ? std::string() : std::string(found->second);
}

void buildShow(SceneSequence& sequence, int32_t width, int32_t height) {
    buildShowFrom(sequence, width, height, &embeddedStage);
}

void buildShowFrom(SceneSequence& sequence, int32_t width, int32_t height,
                   const StageSource& stage) {
    sequence.scenes.clear();

    // Each pass with the stages kShowPasses names for it.
    auto pass = [&](std::string_view name, std::vector<std::shared_ptr<Buffer>> inputs = {}) {
        std::shared_ptr<Buffer> made;
        for (const PassStages& stages : kShowPasses) {
            if (stages.pass != name) continue;
            made = Buffer::create(width, height, std::string(name), stage(stages.vertexFile),
                                  stage(stages.fragmentFile), std::move(inputs));
        }
        return made;
    };

    auto roomScene = pass("roomScene");
    auto roomFxaa = pass("roomFxaa", {roomScene});
    auto roomScenePost = pass("roomScenePost", {roomFxaa});
    auto graveScene = pass("graveScene");
    auto graveFxaa = pass("graveFxaa", {graveScene});
    auto graveScenePost = pass("graveScenePost", {graveFxaa});
    auto introScene = pass("introScene");

    sequence.scenes.emplace_back(introScene, kIntroDurationMs);
    sequence.scenes.emplace_back(graveScenePost, kGraveDurationMs);
    sequence.scenes.emplace_back(roomScenePost, kRoomDurationMs);
}

}  // namespace dudarud
