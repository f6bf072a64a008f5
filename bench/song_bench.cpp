// Song player and song source costs: the silent pre-scan that start-up pays,
// the player's share of an audio callback, and reading and compiling songs.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <new>
#include <sstream>
#include <vector>

#include "formats/song_source.h"
#include "music/song_player.h"
#include "song/show_song.h"
#include "song/song_image.h"

// Every allocation of the program is counted, for the loop wrap's figures.
namespace {
std::atomic<int64_t> gAllocations{0};
}  // namespace

void* operator new(size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}

namespace velmora {
namespace {

std::unique_ptr<SongPlayer> loadedShow() {
    auto player = std::make_unique<SongPlayer>();
    player->setUnitsPerSecond(1000);
    player->load(kShowSong, kShowSongSize, 44100);
    return player;
}

// seek(0) (grid table, synth reset) and every event tick of the song, as the
// Music object's pre-scan runs them.
void BM_SilentPreScan(benchmark::State& state) {
    auto player = loadedShow();
    player->setNoteCapture(true);
    for (auto _ : state) {
        player->seek(0);
        while (player->state() == PlayState::Playing) player->processTick();
        benchmark::DoNotOptimize(player->takeNoteEvents());
    }
}
BENCHMARK(BM_SilentPreScan)->Unit(benchmark::kMillisecond);

// A seek to a show time in ms, as the authoring mode's transport pays it on
// the main thread and a loop's wrap pays it inside an audio callback (whose
// 1024 frames last 23 ms).
void BM_SeekTo(benchmark::State& state) {
    auto player = loadedShow();
    for (auto _ : state) {
        player->seek(static_cast<int32_t>(state.range(0)));
        benchmark::DoNotOptimize(player->takeNoteEvents());
    }
}
BENCHMARK(BM_SeekTo)->Arg(10000)->Arg(60000)->Arg(107000)->Unit(benchmark::kMillisecond);

// A --dev loop's wrap to the loop's start (in ms) on the feeder, two ways: the
// seek it used to run there (the player capturing notes, as the live player
// did), and the copy of the state saved at the loop's start that replaced it.
// Each gives the allocations per wrap as a counter.
void BM_LoopWrapBySeek(benchmark::State& state) {
    auto player = loadedShow();
    player->setNoteCapture(true);
    const int64_t before = gAllocations.load();
    // The live player kept every note of every wrap in its list.
    for (auto _ : state) player->seek(static_cast<int32_t>(state.range(0)));
    state.counters["allocations_per_wrap"] =
        static_cast<double>(gAllocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LoopWrapBySeek)->Arg(10000)->Arg(60000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_LoopWrapByRestore(benchmark::State& state) {
    auto player = loadedShow();
    auto saved = std::make_unique<SongPlayer::State>();
    player->seek(static_cast<int32_t>(state.range(0)));
    player->saveState(*saved);
    const int64_t before = gAllocations.load();
    for (auto _ : state) {
        player->restoreState(*saved);
        benchmark::ClobberMemory();
    }
    state.counters["allocations_per_wrap"] =
        static_cast<double>(gAllocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LoopWrapByRestore)->Arg(10000)->Arg(60000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// One audio callback of 1024 frames through the player, the synthesizer included.
void BM_Render1024(benchmark::State& state) {
    auto player = loadedShow();
    player->seek(0);
    std::vector<float> frames(2 * 1024);
    for (auto _ : state) {
        player->render(frames.data(), 1024);
        if (player->state() != PlayState::Playing) {
            state.PauseTiming();
            player->seek(0);
            player->takeNoteEvents();
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(frames.data());
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_Render1024)->Unit(benchmark::kMicrosecond);

void BM_ReadShowImage(benchmark::State& state) {
    SongLayout layout;
    for (auto _ : state) benchmark::DoNotOptimize(readSongImage(kShowSong, kShowSongSize, layout));
}
BENCHMARK(BM_ReadShowImage);

void BM_CompileShowSource(benchmark::State& state) {
    std::ifstream in(VELMORA_SHOW_SONG_SOURCE);
    std::stringstream text;
    text << in.rdbuf();
    const std::string source = text.str();
    std::vector<uint8_t> image;
    for (auto _ : state)
        benchmark::DoNotOptimize(compileSongSource(source, "velmora.song", image, nullptr));
    if (image.size() != kShowSongSize) state.SkipWithError("the source did not compile");
}
BENCHMARK(BM_CompileShowSource)->Unit(benchmark::kMicrosecond);

void BM_DecompileShowImage(benchmark::State& state) {
    std::string source;
    for (auto _ : state)
        benchmark::DoNotOptimize(decompileSong(kShowSong, kShowSongSize, source, nullptr));
}
BENCHMARK(BM_DecompileShowImage)->Unit(benchmark::kMicrosecond);

// A tempo map of n changes, each at a bar line given as bar:beat:tick, the
// signature alternating between 1/4 and 2/4 so that every change moves the bar
// lines, and a note at every fourth bar, also as bar:beat:tick.
std::string tempoHeavySource(int n) {
    std::ostringstream out;
    out << "song\n  ticks_per_quarter 128\n";
    for (int i = 0; i < n; ++i) {
        out << "  tempo " << i + 1 << ":1:0 " << 400000 + i % 1000 << (i % 2 == 0 ? " 1/4" : " 2/4")
            << '\n';
    }
    out << "patch 0\nchannel 0\n";
    for (int i = 0; i < n; i += 4) out << "  hit " << i + 1 << ":1:0 60 100 64\n";
    return out.str();
}

// n plays of a four-note pattern, and as many plays of an empty one.
std::string playHeavySource(int n) {
    std::ostringstream out;
    out << "song\n  ticks_per_quarter 1024\npatch 0\npattern beat 512\n";
    for (int k = 0; k < 4; ++k) out << "  hit " << k * 128 << " 36 100 64\n";
    out << "pattern rest 512\nchannel 0\n";
    for (int i = 0; i < n; ++i) {
        out << "  play beat " << i * 512 << "\n  play rest " << i * 512 << " times 4\n";
    }
    return out.str();
}

// Compile time against source size: with the complexity fit, the time per line
// stays flat from the small size to the large one.
void compileGenerated(benchmark::State& state, const std::string& source) {
    std::vector<uint8_t> image;
    std::string error;
    if (!compileSongSource(source, "generated.song", image, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(compileSongSource(source, "generated.song", image, nullptr));
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(source.size()));
}

void BM_CompileTempoHeavy(benchmark::State& state) {
    compileGenerated(state, tempoHeavySource(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_CompileTempoHeavy)
    ->Arg(10000)
    ->Arg(80000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

void BM_CompilePlayHeavy(benchmark::State& state) {
    compileGenerated(state, playHeavySource(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_CompilePlayHeavy)
    ->Arg(10000)
    ->Arg(80000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora

BENCHMARK_MAIN();
