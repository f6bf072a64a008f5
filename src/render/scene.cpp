// Scene: reachable passes, the input-cycle check and the render order.
#include "render/scene.h"

#include <unordered_map>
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
    for (const auto& pass : collectBuffers()) {
        if (pass->name == name) return pass.get();
    }
    return nullptr;
}

std::vector<Buffer*> Scene::renderOrder() const {
    BufferSet pending = collectBuffers();
    BufferSet done;
    std::vector<Buffer*> order;
    order.reserve(pending.size());
    auto cursor = pending.begin();
    while (!pending.empty()) {
        if (cursor == pending.end()) cursor = pending.begin();
        bool ready = true;
        for (const auto& input : (*cursor)->inputs) {
            if (!done.contains(input)) {
                ready = false;
                break;
            }
        }
        if (ready) {
            order.push_back(cursor->get());
            done.insert(*cursor);
            cursor = pending.erase(cursor);
        } else {
            ++cursor;
        }
    }
    return order;
}

void Scene::render() const {
    for (Buffer* pass : renderOrder()) pass->render();
}

}  // namespace dudarud
