// The per-frame uniform feed, row by row in a fixed order.
#include "render/uniform_feed.h"

#include <string_view>

namespace dudarud {

namespace {

// Playing indices of the scenes in the sequence built by buildShowScenes.
constexpr size_t kIntro = 0;
constexpr size_t kGrave = 1;
constexpr size_t kRoom = 2;

Buffer* passIn(SceneSequence& sequence, size_t sceneIndex, std::string_view name) {
    // An index past the sequence's end gives null; otherwise the scene's own findBuffer decides.
    if (sceneIndex >= sequence.scenes.size()) return nullptr;
    return sequence.scenes[sceneIndex].findBuffer(name);
}

template <typename ValueT>
void store(SceneSequence& sequence, size_t sceneIndex, std::string_view pass,
           std::string_view uniform, const ValueT& value) {
    // A missing pass is skipped without error, so the feed also runs on a sequence built with only
    // some scenes.
    if (Buffer* buffer = passIn(sequence, sceneIndex, pass)) buffer->setUniform(uniform, value);
}

// Counts are summed as 32-bit integers; wrapping (never reached by a real song) is
// done in unsigned arithmetic so it stays defined.
int32_t sum(std::span<const int32_t> counts) {
    // Example of the wrap: 2147483647 plus 1 gives 0x80000000, which converts back to -2147483648.
    uint32_t total = 0;
    for (int32_t count : counts) total += static_cast<uint32_t>(count);
    return static_cast<int32_t>(total);
}

}  // namespace

float seconds(int64_t ms) {
    // Divided in float: 1500 ms gives 1.5f; the largest int64 becomes roughly 9.22e15 seconds.
    return static_cast<float>(ms) / 1000.0f;
}

float floatOf(int32_t n) {
    return static_cast<float>(n);
}

void feedUniforms(SceneSequence& sequence, int32_t width, int32_t height, int64_t sceneTimeMs,
                  const SyncSource* sync) {
    // Only the FXAA passes get the render size, since their vertex stage gives fragCoord in pixels
    // rather than 0..1.
    store(sequence, kGrave, "graveFxaa", "resolutionWidth", floatOf(width));
    store(sequence, kGrave, "graveFxaa", "resolutionHeight", floatOf(height));
    store(sequence, kRoom, "roomFxaa", "resolutionWidth", floatOf(width));
    store(sequence, kRoom, "roomFxaa", "resolutionHeight", floatOf(height));

    // The same scene time goes to all five non-FXAA passes, whichever scene is current.
    const float time = seconds(sceneTimeMs);
    store(sequence, kIntro, "introScene", "iGlobalTime", time);
    store(sequence, kGrave, "graveScene", "iGlobalTime", time);
    store(sequence, kGrave, "graveScenePost", "iGlobalTime", time);
    store(sequence, kRoom, "roomScene", "iGlobalTime", time);
    store(sequence, kRoom, "roomScenePost", "iGlobalTime", time);

    // Without sync the music rows keep whatever values the passes last stored.
    if (sync != nullptr) feedSyncUniforms(sequence, *sync);
}

void feedSyncUniforms(SceneSequence& sequence, const SyncSource& sync) {
    // The nearer of the two slots, compared as signed milliseconds; slot 0 only when
    // strictly nearer.
    const int64_t untilMs = sync.channel4UntilMs[0] < sync.channel4UntilMs[1]
                                ? sync.channel4UntilMs[0]
                                : sync.channel4UntilMs[1];
    // Both slots are sent as a two-float array, in slot order, to the graveyard scene's
    // CHANNEL_4_SINCE.
    const float since[2] = {seconds(sync.channel4SinceMs[0]), seconds(sync.channel4SinceMs[1])};
    store(sequence, kGrave, "graveScenePost", "CHANNEL_4_TO", seconds(untilMs));
    store(sequence, kGrave, "graveScenePost", "CHANNEL_4_TOTAL", floatOf(sum(sync.channel4Hits)));
    store(sequence, kGrave, "graveScenePost", "CHANNEL_11_SINCE", seconds(sync.channel11SinceMs));
    store(sequence, kGrave, "graveScene", "CHANNEL_11_SINCE", seconds(sync.channel11SinceMs));
    store(sequence, kGrave, "graveScene", "CHANNEL_11_TOTAL", floatOf(sum(sync.channel11Hits)));
    store(sequence, kGrave, "graveScene", "CHANNEL_4_SINCE", std::span<const float>(since));
}

}  // namespace dudarud
