// The authoring mode's window title: where the show stands and what went wrong.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/dev/transport.h"

namespace velmora {

struct DevStatus {
    int64_t showMs = 0;
    int scene = 0;  // index in playing order
    int64_t sceneMs = 0;
    double fps = 0.0;
    bool paused = false;
    std::optional<Transport::Loop> loop;
    std::string problem;  // the latest stage or song error still standing; empty when none
};

// "Kovra - Velmora | 17.250 s | graveyard 10.250 s | 24 fps | paused | loop
// 12.345-16.345 | <problem>", the problem cut to its first line and kMaxProblem
// characters.
std::string devTitle(const DevStatus& status);

inline constexpr size_t kMaxProblem = 90;

}  // namespace velmora
