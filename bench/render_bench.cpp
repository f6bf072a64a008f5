// Cost of the render graph on headless Mesa: the per-frame uniform feed, one frame of
// each scene at 320x180, and a whole --frame call without the process start.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/capture/frame_mode.h"
#include "app/capture/offline_show.h"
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

// One 1280x720 frame of the scene at show time range(0) ms, every pass rendered
// at range(1) percent of the size and scaled up (--scale): feed, render, finish.
void BM_ScaledFrame(benchmark::State& state) {
    std::string error;
    const auto show = velmora::OfflineShow::create(1280, 720, dudarud::buildShow, &error,
                                                   static_cast<double>(state.range(1)) / 100.0);
    if (!show) return state.SkipWithError(error.c_str());
    const int64_t showNs = state.range(0) * 1'000'000;
    show->draw(showNs, nullptr);  // the programs' first draw compiles them
    for (auto _ : state) benchmark::DoNotOptimize(show->draw(showNs, nullptr));
}
BENCHMARK(BM_ScaledFrame)
    ->ArgNames({"showMs", "scalePercent"})
    ->ArgsProduct({{3500, 40000, 91500}, {100, 50, 25}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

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
