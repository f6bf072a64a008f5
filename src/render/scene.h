// A scene of the show: a root pass whose output goes to the window, the graph of
// passes behind it, and how long it plays.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "render/buffer.h"

namespace dudarud {

class Scene {
public:
    using BufferSet = std::unordered_set<std::shared_ptr<Buffer>>;

    // Refuses (BuildError) a graph in which passes feed each other in a circle, which
    // would keep render() from ever finishing; then gives every pass but the root
    // its render target and settles the order render() draws in: the graph is
    // fixed once the scene is made. A null root is a scene that keeps its place and length in
    // the show but was not built (a still of another scene never draws it): it has
    // no passes and draws nothing.
    Scene(std::shared_ptr<Buffer> root, int64_t durationMs);

    bool built() const { return root != nullptr; }

    // The passes reachable from the root through their inputs, root included, once each.
    BufferSet collectBuffers() const;
    // The scene's pass of that name, or null when the scene has none; a search of
    // the few passes in render order, with nothing allocated.
    Buffer* findBuffer(std::string_view name) const;
    // Renders every pass once, each after all of its inputs.
    void render() const;
    // The order render() draws in: every input before the passes that sample it,
    // the root last.
    const std::vector<Buffer*>& renderOrder() const { return order_; }

    std::shared_ptr<Buffer> root;
    int64_t durationMs = 0;

private:
    std::vector<Buffer*> order_;
};

}  // namespace dudarud
