// Scene: reachable passes, the input-cycle check and the render order, settled once.
#include "render/scene.h"

#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "render/build_error.h"

namespace dudarud {

namespace {

enum class Mark { kVisiting, kDone };

// Depth-first walk over the inputs; returns the name of a pass met again while it is
// still being visited, or null when the graph has no cycle.
const Buffer* findCycle(const Buffer* pass, std::unordered_map<const Buffer*, Mark>& marks) {
    auto [it, fresh] = marks.emplace(pass, Mark::kVisiting);
    if (!fresh) return it->second == Mark::kVisiting ? pass : nullptr;
    for (const auto& input : pass->inputs) {
        if (const Buffer* hit = findCycle(input.get(), marks)) return hit;
    }
    marks[pass] = Mark::kDone;
    return nullptr;
}

// Depth-first, inputs before the pass that samples them; a pass shared by several
// others is placed once, where it is first needed. The graph has no cycle here.
void appendInRenderOrder(Buffer* pass, std::unordered_set<const Buffer*>& placed,
                         std::vector<Buffer*>& order) {
    if (placed.contains(pass)) return;
    for (const auto& input : pass->inputs) appendInRenderOrder(input.get(), placed, order);
    placed.insert(pass);
    order.push_back(pass);
}

}  // namespace

Scene::Scene(std::shared_ptr<Buffer> root, int64_t durationMs)
    : root(std::move(root)), durationMs(durationMs) {
    if (!built()) return;
    std::unordered_map<const Buffer*, Mark> marks;
    if (const Buffer* hit = findCycle(this->root.get(), marks)) {
        throw BuildError(hit->name, "inputs",
                         "the pass reaches itself through its inputs, so no order can "
                         "render it after all of them");
    }
    for (const auto& pass : collectBuffers()) {
        if (pass != this->root) pass->createRenderTarget();
    }
    std::unordered_set<const Buffer*> placed;
    appendInRenderOrder(this->root.get(), placed, order_);
}

Scene::BufferSet Scene::collectBuffers() const {
    BufferSet result;
    if (!built()) return result;
    BufferSet toVisit{root};
    while (!toVisit.empty()) {
        auto first = toVisit.begin();
        const std::shared_ptr<Buffer> pass = *first;
        result.insert(pass);
        for (const auto& input : pass->inputs) {
            if (!result.contains(input)) toVisit.insert(input);
        }
        toVisit.erase(pass);
    }
    return result;
}

Buffer* Scene::findBuffer(std::string_view name) const {
    for (Buffer* pass : order_) {
        if (pass->name == name) return pass;
    }
    return nullptr;
}

void Scene::render() const {
    for (Buffer* pass : order_) pass->render();
}

}  // namespace dudarud
