// Music costs: Music::start as the show's start-up pays it (pre-scan and
// tables, without the device), one frame's table advance and sync read, the
// offline soundtrack render with its 16-bit conversion, and the conversion alone.
#include <benchmark/benchmark.h>

#include <vector>

#include "music/music.h"
#include "dsp/pcm16.h"
#include "song/show_song.h"
#include "music/song_player.h"
#include "music/soundtrack.h"
#include "sync/sync_uniforms.h"

namespace velmora {
namespace {

void BM_MusicStart(benchmark::State& state) {
    for (auto _ : state) {
        Music music(kShowSong, kShowSongSize);
        music.start(false);
        benchmark::DoNotOptimize(music.channels().size());
    }
}
BENCHMARK(BM_MusicStart)->Unit(benchmark::kMillisecond);

// A frame at 60 Hz through the whole song: advance every table, then read the
// values the graveyard's rows need.
void BM_FrameUpdateAndSync(benchmark::State& state) {
    int64_t nowNs = 0;
    Music music(kShowSong, kShowSongSize, [&nowNs] { return nowNs; });
    music.start(false);
    for (auto _ : state) {
        nowNs += 16'666'667;
        if (nowNs > 240'000'000'000) {
            state.PauseTiming();
            music.play(0, false);
            nowNs = 0;
            state.ResumeTiming();
        }
        music.update();
        benchmark::DoNotOptimize(syncSourceOf(music));
    }
}
BENCHMARK(BM_FrameUpdateAndSync);

// Ten seconds of the show's soundtrack, as --wav renders it; the counter is the
// real-time factor reached.
void BM_SoundtrackTenSeconds(benchmark::State& state) {
    constexpr uint64_t kFrames = 10 * 44100;
    Music music(kShowSong, kShowSongSize);
    music.start(false);
    for (auto _ : state) {
        state.PauseTiming();
        music.play(0, false);
        state.ResumeTiming();
        const uint64_t frames =
            renderSoundtrack(music.player(), {kFrames, 0}, [](const int16_t* samples, uint32_t) {
                benchmark::DoNotOptimize(samples);
                return true;
            });
        benchmark::DoNotOptimize(frames);
    }
    state.counters["realTimeFactor"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * 10.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SoundtrackTenSeconds)->Unit(benchmark::kMillisecond);

void BM_ConvertToPcm16(benchmark::State& state) {
    std::vector<float> in(2 * 1024);
    for (size_t i = 0; i < in.size(); ++i) in[i] = static_cast<float>(i % 200) / 100.0f - 1.0f;
    std::vector<int16_t> out(in.size());
    for (auto _ : state) {
        convertToPcm16(in.data(), out.data(), in.size(), kPcm16Gain);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_ConvertToPcm16);

}  // namespace
}  // namespace velmora

BENCHMARK_MAIN();
