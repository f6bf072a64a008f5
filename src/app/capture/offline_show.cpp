// The headless show of the offline modes.
#include "app/capture/offline_show.h"

#include "platform/gl_loader.h"
#include "render/build_error.h"

namespace velmora {

std::unique_ptr<OfflineShow> OfflineShow::create(int32_t width, int32_t height,
                                                 const SceneBuilder& build, std::string* error,
                                                 double scale) {
    std::unique_ptr<OfflineShow> show(new OfflineShow);
    show->width_ = width;
    show->height_ = height;
    // The passes render at the scaled size, while the context and the final picture keep the full
    // width and height.
    show->renderWidth_ = dudarud::scaledSize(width, scale);
    show->renderHeight_ = dudarud::scaledSize(height, scale);
    std::string why;
    show->context_ = HeadlessContext::create(width, height, &why);
    if (!show->context_) {
        *error = "no headless OpenGL 4.4 context: " + why;
        return nullptr;
    }
    OfflineShow* raw = show.get();
    // The sequence reads its clock through this lambda. Capturing raw is sound because sequence_
    // is owned by the same show and is destroyed before it.
    show->sequence_ = std::make_unique<dudarud::SceneSequence>([raw] { return raw->nowNs_; });
    // The driver's entry points are checked only after the context exists.
    const auto missing = GlLoader::missingCalledEntryPoints();
    if (!missing.empty()) {
        *error = "the OpenGL driver lacks " + missing.front();
        return nullptr;
    }
    try {
        build(*show->sequence_, show->renderWidth_, show->renderHeight_);
        // The scaled passes are scaled up to the picture size only when the scale changed a side.
        if (show->renderWidth_ != width || show->renderHeight_ != height) {
            show->sequence_->scaleUpTo(width, height);
        }
    } catch (const dudarud::BuildError& buildError) {
        *error = std::string("cannot build the show: ") + buildError.what();
        return nullptr;
    }
    // Show time 0 is the end of start-up, as in the live show.
    show->sequence_->restartClock();
    return show;
}

OfflineShow::~OfflineShow() = default;

bool OfflineShow::draw(int64_t showNs, const dudarud::SyncSource* sync) {
    // The clock stands still at the frame's moment for every reading of the frame.
    nowNs_ = sequence_->startTime + showNs;
    dudarud::feedUniforms(*sequence_, renderWidth_, renderHeight_, sequence_->sceneTimeMs(), sync);
    // render returns true past the end of the show, so draw returns the opposite.
    return !sequence_->render();
}

}  // namespace velmora
