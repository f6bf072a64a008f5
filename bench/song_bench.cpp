// Song player and song source costs: the silent pre-scan that start-up pays,
// the player's share of an audio callback, and reading and compiling songs.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "music/show_song.h"
#include "music/song_image.h"
#include "music/song_player.h"
#include "formats/song_source.h"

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
    for (auto _ : state) {
        player->seek(0);
        while (player->state() == PlayState::Playing) player->processTick();
        benchmark::DoNotOptimize(player->takeNoteEvents());
    }
}
BENCHMARK(BM_SilentPreScan)->Unit(benchmark::kMillisecond);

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

}  // namespace
}  // namespace velmora

BENCHMARK_MAIN();
