// The authoring title, built from plain values.
#include "app/dev/dev_title.h"

#include <cstdio>

namespace velmora {

namespace {

std::string secondsText(int64_t ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%03lld", static_cast<long long>(ms / 1000),
                  static_cast<long long>(ms % 1000));
    return text;
}

}  // namespace

const char* sceneName(int scene) {
    static const char* const kNames[] = {"intro", "graveyard", "corridor"};
    return scene >= 0 && scene < 3 ? kNames[scene] : "after the end";
}

std::string devTitle(const DevStatus& status) {
    std::string title = "Kovra - Velmora | " + secondsText(status.showMs) + " s | " +
                        sceneName(status.scene) + " " + secondsText(status.sceneMs) + " s | " +
                        std::to_string(static_cast<int>(status.fps + 0.5)) + " fps";
    if (status.paused) title += " | paused";
    if (status.loop) {
        title +=
            " | loop " + secondsText(status.loop->startMs) + "-" + secondsText(status.loop->endMs);
    }
    if (!status.problem.empty()) {
        std::string problem = status.problem.substr(0, status.problem.find('\n'));
        if (problem.size() > kMaxProblem) problem = problem.substr(0, kMaxProblem - 3) + "...";
        title += " | " + problem;
    }
    return title;
}

}  // namespace velmora
