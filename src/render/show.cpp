// Builds the show's passes and scenes from its shader stages.
#include "render/show.h"

#include <unordered_map>

#include "render/shader_sources.h"

namespace dudarud {

// Looks the name up among the stage files that kShowPasses uses; an unknown name gives an empty
// string, and buildShowScenes then hands that empty text to Buffer::create as the stage source.
std::string embeddedStage(std::string_view file) {
    namespace sh = velmora::shaders;
    // Built once, on the first call; the keys view string literals, so they stay valid for as long
    // as the map does.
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

const char* sceneName(int scene) {
    static const char* const kNames[] = {"intro", "graveyard", "corridor"};
    // Any index outside 0..2, negative ones included, gets "after the end".
    return scene >= 0 && scene < 3 ? kNames[scene] : "after the end";
}

int sceneShownAt(int64_t showMs) {
    if (showMs < 0) return -1;
    int64_t end = 0;
    int index = 0;
    // Scene ends are running sums: with 7000, 62500 and 42000 they are 7000, 69500 and 111500, so
    // showMs 7000 gives 1 (graveyard), 69499 gives 1 and 111500 gives -1.
    for (int64_t duration : {kIntroDurationMs, kGraveDurationMs, kRoomDurationMs}) {
        end += duration;
        if (showMs < end) return index;
        ++index;
    }
    return -1;
}

SceneChoice scenesShownBetween(int64_t fromMs, int64_t toMs) {
    SceneChoice shown;
    const int64_t starts[] = {0, kIntroDurationMs, kIntroDurationMs + kGraveDurationMs,
                              kShowDurationMs};
    for (size_t i = 0; i < shown.size(); ++i) {
        // Half-open overlap of [fromMs, toMs) with scene i's [starts[i], starts[i+1]); an empty or
        // reversed range selects nothing. Example: 6000 to 8000 selects intro (0..7000) and
        // graveyard (7000..69500), but not the corridor.
        shown[i] = fromMs < starts[i + 1] && toMs > starts[i] && fromMs < toMs;
    }
    return shown;
}

void buildShow(SceneSequence& sequence, int32_t width, int32_t height) {
    buildShowScenes(sequence, width, height, kEveryScene, &embeddedStage);
}

void buildShowFrom(SceneSequence& sequence, int32_t width, int32_t height,
                   const StageSource& stage) {
    buildShowScenes(sequence, width, height, kEveryScene, stage);
}

void buildShowScenes(SceneSequence& sequence, int32_t width, int32_t height, SceneChoice which,
                     const StageSource& stage) {
    // Cleared first, so a rebuild replaces the scenes rather than appending three more.
    sequence.scenes.clear();

    // Each pass with the stages kShowPasses names for it.
    auto pass = [&](std::string_view name, std::vector<std::shared_ptr<Buffer>> inputs = {}) {
        // Stays null when no kShowPasses row has this name.
        std::shared_ptr<Buffer> made;
        for (const PassStages& stages : kShowPasses) {
            if (stages.pass != name) continue;
            made = Buffer::create(width, height, std::string(name), stage(stages.vertexFile),
                                  stage(stages.fragmentFile), std::move(inputs));
        }
        return made;
    };

    // In the show's creation order; a scene left out keeps a null root.
    std::shared_ptr<Buffer> roomScenePost;
    std::shared_ptr<Buffer> graveScenePost;
    std::shared_ptr<Buffer> introScene;
    // Each chain is scene, then FXAA, then post, and each pass is the input of the next; the
    // creation order follows kShowPasses.
    if (which[2]) {
        auto roomScene = pass("roomScene");
        auto roomFxaa = pass("roomFxaa", {roomScene});
        roomScenePost = pass("roomScenePost", {roomFxaa});
    }
    if (which[1]) {
        auto graveScene = pass("graveScene");
        auto graveFxaa = pass("graveFxaa", {graveScene});
        graveScenePost = pass("graveScenePost", {graveFxaa});
    }
    if (which[0]) introScene = pass("introScene");

    // Pushed in playing order whatever the creation order, so indices 0, 1 and 2 match sceneName
    // and the feed's scene constants; a skipped scene keeps its duration with a null buffer.
    sequence.scenes.emplace_back(introScene, kIntroDurationMs);
    sequence.scenes.emplace_back(graveScenePost, kGraveDurationMs);
    sequence.scenes.emplace_back(roomScenePost, kRoomDurationMs);
}

}  // namespace dudarud
