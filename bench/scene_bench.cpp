// Cost of each scene's whole pass chain (scene, anti-aliasing, post) at 640x360 on
// headless Mesa, at the key moments of the show: milliseconds per frame; and the
// main thread's own CPU per frame at 160x90, where the pixels cost least.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "headless_show.h"
#include "render/uniform_feed.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr int64_t kNever = std::numeric_limits<int64_t>::max();

// One frame at show time state.range(0) ms: feed (with the camera tilted up and
// both drum beams lit, the costliest music state), render, finish.
void BM_SceneChain(benchmark::State& state) {
    HeadlessShow show(kWidth, kHeight);
    if (!show.sequence) return state.SkipWithError("no headless GL context");
    show.nowNs = show.sequence->startTime + state.range(0) * 1'000'000;
    const int32_t channel11Hits[1] = {2};
    dudarud::SyncSource sync;
    sync.channel4UntilMs[0] = sync.channel4UntilMs[1] = 500;
    sync.channel4SinceMs[0] = 0;
    sync.channel4SinceMs[1] = 100;
    sync.channel11SinceMs = kNever;
    sync.channel11Hits = channel11Hits;
    auto frame = [&] {
        dudarud::feedUniforms(*show.sequence, kWidth, kHeight, show.sequence->sceneTimeMs(), &sync);
        return show.sequence->render();
    };
    // The first draw of each program pays for its compile; keep it out of the timing.
    frame();
    for (auto _ : state) benchmark::DoNotOptimize(frame());
}

void keyMoments(benchmark::internal::Benchmark* bench) {
    bench->ArgName("showMs");
    for (int64_t ms : {3500,            // intro: the emblem
                       7000 + 15000,    // graveyard: flight at the horizon
                       7000 + 30000,    // graveyard: walk
                       7000 + 45000,    // graveyard: drum beams in dense fog
                       7000 + 57000,    // graveyard: circling beam
                       69500 + 5000,    // corridor: flight, fog bank far ahead
                       69500 + 22000,   // corridor: twist, red bars, reflections
                       69500 + 37000})  // corridor: coming to rest
        bench->Arg(ms);
}
BENCHMARK(BM_SceneChain)->Apply(keyMoments)->Unit(benchmark::kMillisecond);

// The frame loop's work on the main thread: the uniform feed, the pass order, the
// GL calls and their driver work (Mesa's rasterizer threads do most of the
// pixels). The CPU column is this thread's time alone.
void BM_MainThreadFrame(benchmark::State& state) {
    constexpr int kSmallWidth = 160;
    constexpr int kSmallHeight = 90;
    HeadlessShow show(kSmallWidth, kSmallHeight);
    if (!show.sequence) return state.SkipWithError("no headless GL context");
    show.nowNs = show.sequence->startTime + state.range(0) * 1'000'000;
    const int32_t channel11Hits[1] = {2};
    dudarud::SyncSource sync;
    sync.channel11Hits = channel11Hits;
    auto frame = [&] {
        dudarud::feedUniforms(*show.sequence, kSmallWidth, kSmallHeight,
                              show.sequence->sceneTimeMs(), &sync);
        return show.sequence->render();
    };
    frame();  // the first draw compiles
    for (auto _ : state) benchmark::DoNotOptimize(frame());
}
BENCHMARK(BM_MainThreadFrame)
    ->ArgName("showMs")
    ->Arg(3500)
    ->Arg(7000 + 30000)
    ->Arg(69500 + 22000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
