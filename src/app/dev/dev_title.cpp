// The authoring title, built from plain values.
#include "app/dev/dev_title.h"

#include <cstdio>

#include "render/show.h"

namespace velmora {

namespace {

// Splits the milliseconds into whole seconds and a three-digit remainder, so 17250 becomes
// "17.250".
std::string secondsText(int64_t ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%03lld", static_cast<long long>(ms / 1000),
                  static_cast<long long>(ms % 1000));
    return text;
}

}  // namespace

std::string devTitle(const DevStatus& status) {
    // The frame rate is rounded to the nearest whole number by adding 0.5 and truncating, so 23.6
    // shows as 24.
    std::string title = "Kovra - Velmora | " + secondsText(status.showMs) + " s | " +
                        dudarud::sceneName(status.scene) + " " + secondsText(status.sceneMs) +
                        " s | " + std::to_string(static_cast<int>(status.fps + 0.5)) + " fps";
    if (status.paused) title += " | paused";
    if (status.loop) {
        title +=
            " | loop " + secondsText(status.loop->startMs) + "-" + secondsText(status.loop->endMs);
    }
    if (!status.problem.empty()) {
        // When there is no newline, find gives npos and substr keeps the whole message.
        std::string problem = status.problem.substr(0, status.problem.find('\n'));
        // A longer line is cut to kMaxProblem - 3 characters plus "...", so the shown problem is
        // never over 90 characters.
        if (problem.size() > kMaxProblem) problem = problem.substr(0, kMaxProblem - 3) + "...";
        title += " | " + problem;
    }
    return title;
}

}  // namespace velmora
