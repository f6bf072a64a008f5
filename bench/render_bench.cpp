// Cost of the render graph on headless Mesa: the per-frame uniform feed, one frame of
// each scene at 320x180, and a whole --frame call without the process start.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/frame_mode.h"
#include "headless_show.h"
#include "render/uniform_feed.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 180;


void BM_FeedUniforms(benchmark::State& state) {
    HeadlessShow show(kWidth, kHeight);
    if (!show.sequence) return state.SkipWithError("no headless GL context");
    const int32_t hits[4] = {1, 2, 3, 4};
    dudarud::SyncSource sync;
    sync.channel11Hits = hits;
    for (auto _ : state) {
        dudarud::feedUniforms(*show.sequence, kWidth, kHeight, 2500, &sync);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FeedUniforms);

// One frame of the scene current at the given show time (ms): feed, render, finish.
void BM_RenderFrame(benchmark::State& state) {
    HeadlessShow show(kWidth, kHeight);
    if (!show.sequence) return state.SkipWithError("no headless GL context");
    show.nowNs = show.sequence->startTime + state.range(0) * 1'000'000;
    // The first draw of each program pays for its compile; keep it out of the timing.
    show.sequence->render();
    for (auto _ : state) {
        dudarud::feedUniforms(*show.sequence, kWidth, kHeight, show.sequence->sceneTimeMs());
        benchmark::DoNotOptimize(show.sequence->render());
    }
}
BENCHMARK(BM_RenderFrame)->Arg(3500)->Arg(30000)->Arg(90000)->Unit(benchmark::kMillisecond);

// Context, seven programs, one frame and the PNG, as --frame does after start-up.
void BM_FrameCall(benchmark::State& state) {
    const std::string out =
        (std::filesystem::temp_directory_path() / "velmora_render_bench.png").string();
    velmora::FrameRequest request;
    request.showSeconds = 3.5;
    request.width = kWidth;
    request.height = kHeight;
    request.outPath = out;
    for (auto _ : state) {
        if (velmora::renderFrame(request, dudarud::buildShow) != 0) {
            return state.SkipWithError("--frame failed");
        }
    }
    std::filesystem::remove(out);
}
BENCHMARK(BM_FrameCall)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
