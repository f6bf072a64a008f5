// The whole show built on a headless GL context of a fixed size, with a clock the
// benchmark sets by hand: shared by the render and scene benchmarks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/headless_context.h"
#include "render/show.h"

struct HeadlessShow {
    HeadlessShow(int width, int height) {
        std::string error;
        context = velmora::HeadlessContext::create(width, height, &error);
        if (!context) return;
        sequence = std::make_unique<dudarud::SceneSequence>([this] { return nowNs; });
        dudarud::buildShow(*sequence, width, height);
        sequence->restartClock();
    }
    ~HeadlessShow() {
        sequence.reset();  // GL objects go before their context
        context.reset();
    }
    std::unique_ptr<velmora::HeadlessContext> context;
    std::unique_ptr<dudarud::SceneSequence> sequence;
    int64_t nowNs = 0;
};
