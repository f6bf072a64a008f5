// The show on the headless context, built once and drawn at any show time: the
// picture source of --frame and --video.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless_context.h"
#include "render/scene_sequence.h"
#include "render/uniform_feed.h"

namespace velmora {

// Fills a sequence with scenes; the offline modes use the show's own builder.
using SceneBuilder = std::function<void(dudarud::SceneSequence&, int32_t, int32_t)>;

class OfflineShow {
public:
    // The context, the GL entry points and the scenes at width x height; with a
    // scale below 1 every pass renders at that share of the size and the
    // picture is scaled up. On failure returns null and says why in *error.
    static std::unique_ptr<OfflineShow> create(int32_t width, int32_t height,
                                               const SceneBuilder& build, std::string* error,
                                               double scale = 1.0);
    ~OfflineShow();

    // Feeds the frame's uniforms (the music rows when sync is given) and draws
    // the picture at showNs nanoseconds after show time 0. False past the end of
    // the show, where the picture is the cleared window.
    bool draw(int64_t showNs, const dudarud::SyncSource* sync);
    // The picture as RGBA rows, bottom row first (GL order).
    std::vector<uint8_t> pixels() const { return context_->readPixels(); }

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }

private:
    OfflineShow() = default;

    // Declared before the sequence so that the context outlives its GL objects.
    std::unique_ptr<HeadlessContext> context_;
    std::unique_ptr<dudarud::SceneSequence> sequence_;
    int64_t nowNs_ = 0;  // the sequence's clock: stands still at the frame's moment
    int32_t width_ = 0;  // the picture's size
    int32_t height_ = 0;
    int32_t renderWidth_ = 0;  // the passes' size
    int32_t renderHeight_ = 0;
};

}  // namespace velmora
