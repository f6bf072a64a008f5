// --frame feeds the music-sync values as a capture at --fps has them at that
// frame: the note tables updated once per frame, the frame reading what the
// previous frame's update left. A stand-in graveyard post pass paints the values
// as colours; the real graveyard shows its drum beams fading.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/capture/frame_mode.h"
#include "music/channel_notes.h"
#include "png_read.h"
#include "render/buffer.h"
#include "render/shader_sources.h"
#include "render/show.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using dudarud::Buffer;
using dudarud::SceneSequence;

// Scene 0 lasts 1 ms; scene 1 is a single pass named like the graveyard's post
// pass: red = CHANNEL_4_TOTAL, green = CHANNEL_4_TO in ms, blue = CHANNEL_11_TOTAL,
// each as a byte.
void buildSyncProbe(SceneSequence& sequence, int32_t width, int32_t height) {
    const std::string stage =
        "#version 430\nin vec2 fragCoord;\nout vec4 fragColor;\n"
        "uniform float CHANNEL_4_TOTAL;\nuniform float CHANNEL_4_TO;\n"
        "void main() { fragColor = vec4(CHANNEL_4_TOTAL, min(CHANNEL_4_TO * 1000.0, 255.0), "
        "0.0, 255.0) / 255.0; }\n";
    const std::string black =
        "#version 430\nin vec2 fragCoord;\nout vec4 fragColor;\n"
        "void main() { fragColor = vec4(0.0, 0.0, 0.0, 1.0); }\n";
    sequence.scenes.emplace_back(
        Buffer::create(width, height, "introScene", shaders::quadVertexShader, black), 1);
    sequence.scenes.emplace_back(
        Buffer::create(width, height, "graveScenePost", shaders::quadVertexShader, stage), 600000);
}

TEST(FrameSync, MusicValuesFollowTheShowTimeOfTheFrame) {
    const fs::path folder = fs::path(::testing::TempDir()) / "frame_sync";
    fs::create_directories(folder);
    // Channel 4 begins: slot 0 (note 36) on at 7058 ms and off at 7195, slot 1
    // (note 37) on at 7801 and off at 8036. The values are those of the previous
    // frame's update, at the show time 1/fps earlier.
    struct Case {
        double seconds;
        int fps;
        int total;  // events consumed in slots 0 and 1
        int toMs;   // to the next one of either slot
    };
    const Case cases[] = {
        {6.931, 60, 0, 144},   // updated at 6914 ms
        {7.058, 60, 0, 17},    // at 7041: the event at 7058 is not seen yet
        {7.074, 60, 0, 1},     // at 7057
        {7.074, 10, 0, 84},    // at 6974
        {7.094, 100, 1, 111},  // at 7084
        {7.909, 60, 3, 144},   // at 7892
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.seconds << " s at " << c.fps << " fps");
        Options options;
        options.fps = c.fps;
        options.frameSeconds = c.seconds;
        options.sizeWidth = 8;
        options.sizeHeight = 4;
        options.outPath = (folder / "sync.png").string();
        ASSERT_EQ(runFrame(options, buildSyncProbe), 0);
        const auto picture = testing::readPng(options.outPath);
        ASSERT_TRUE(picture.ok);
        EXPECT_NEAR(picture.at(2, 2)[0], c.total, 1);
        EXPECT_NEAR(picture.at(2, 2)[1], c.toMs, 1);
    }
    fs::remove_all(folder);
}

// A small song for the drum phase of the graveyard, 100 ms to its event grid:
// slot 0 (note 36) struck at 45.8 s and released at 46.2 s, slot 1 (note 37)
// struck at 45.9 s and released at 46.0 s. Every strike and release is an event.
const char kDrumSong[] = R"(song
  ticks_per_quarter 128
  tempo 0 800000 4/4 8

patch 0
  polyphony 1

channel 4
  note 7328 36 100
  note 7344 37 100
  note 7360 37 0
  note 7392 36 0
)";
const std::vector<int64_t> kDrumEventsMs[2] = {{45800, 46200}, {45900, 46000}};

// What the tables hold at song time nowMs for the drum song when every event
// was consumed by an update at its own time (the song's events lie on the grid).
dudarud::SyncSource drumSyncAt(int64_t nowMs) {
    dudarud::SyncSource sync;
    for (int slot = 0; slot < 2; ++slot) {
        const auto& events = kDrumEventsMs[slot];
        const auto next = std::upper_bound(events.begin(), events.end(), nowMs);
        sync.channel4Hits[slot] = static_cast<int32_t>(next - events.begin());
        sync.channel4SinceMs[slot] = next == events.begin() ? kNoEvent : nowMs - *(next - 1);
        sync.channel4UntilMs[slot] = next == events.end() ? kNoEvent : *next - nowMs;
    }
    sync.channel11SinceMs = kNoEvent;
    return sync;
}

TEST(FrameSync, DrumBeamsFadeFromTheirSlotsLatestEvent) {
    const fs::path folder = fs::path(::testing::TempDir()) / "frame_drums";
    fs::create_directories(folder);
    std::ofstream(folder / "drums.song") << kDrumSong;
    constexpr int kFps = 10;
    auto render = [&](const std::string& file, double seconds,
                      std::optional<dudarud::SyncSource> sync) {
        FrameRequest request;
        request.showSeconds = seconds;
        request.width = 64;
        request.height = 36;
        request.outPath = (folder / file).string();
        request.sync = sync;
        EXPECT_EQ(renderFrame(request, dudarud::buildShow), 0);
        return testing::readPng(request.outPath).rgb;
    };
    // Frame at T reads the update of T - 0.1 s; each beam shines at
    // max(0, 1 - 2 x the seconds since its slot's latest event by then).
    struct Case {
        double seconds;
        int64_t updatedMs;
        int64_t sinceMs[2];
    };
    for (const Case& c : {Case{46.0, 45900, {100, 0}}, Case{46.1, 46000, {200, 0}},
                          Case{46.6, 46500, {300, 500}}}) {
        SCOPED_TRACE(c.seconds);
        const dudarud::SyncSource expected = drumSyncAt(c.updatedMs);
        ASSERT_EQ(expected.channel4SinceMs[0], c.sinceMs[0]);
        ASSERT_EQ(expected.channel4SinceMs[1], c.sinceMs[1]);

        Options options;
        options.frameSeconds = c.seconds;
        options.fps = kFps;
        options.sizeWidth = 64;
        options.sizeHeight = 36;
        options.songPath = (folder / "drums.song").string();
        options.outPath = (folder / "frame.png").string();
        ASSERT_EQ(runFrame(options, dudarud::buildShow), 0);
        const auto frame = testing::readPng(options.outPath).rgb;
        ASSERT_FALSE(frame.empty());
        EXPECT_TRUE(frame == render("expected.png", c.seconds, expected));
        // Tables advanced in one jump to T would have consumed every event at T:
        // both beams at full strength, a different picture.
        dudarud::SyncSource jumped = drumSyncAt(std::llround(c.seconds * 1000.0));
        jumped.channel4SinceMs[0] = jumped.channel4SinceMs[1] = 0;
        EXPECT_FALSE(frame == render("jumped.png", c.seconds, jumped));
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace velmora
