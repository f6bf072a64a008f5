// The LV2 instrument's cost on one core, as "times faster than real time" (the
// x_realtime counter, over CPU time): what one instance costs a host.
//   ShowSong:   the show's song to its last event tick (227 s), its messages fed at
//               the player's frames, in host blocks of 256 frames.
//   Voices64:   64 voices held on the built-in bank's pads and keys for 10 s.
// Both run the instrument as run() does, without the LV2 event parsing around it.
// Run pinned to one core: taskset -c 0 ./build/bench/instrument_bench
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "song/show_song.h"
#include "music/song_player.h"
#include "plugin/lv2/instrument.h"
#include "plugin/lv2/instrument_bank.h"
#include "synth/lfo_seed.h"

namespace velmora {
namespace {

constexpr uint32_t kRate = 44100;
constexpr uint32_t kBlock = 256;

struct Message {
    uint64_t frame;
    uint8_t bytes[3];
    uint32_t size;
};

void record(void* context, const uint8_t* buffer, size_t length, uint64_t frame) {
    auto& messages = *static_cast<std::vector<Message>*>(context);
    uint8_t status = 0;
    for (size_t i = 0; i < length && buffer[i] != 0xFD;) {
        if (buffer[i] & 0x80) status = buffer[i++];
        const uint32_t data = (status >> 4) == 0xC || (status >> 4) == 0xD ? 1 : 2;
        Message m{frame, {status, buffer[i], data == 2 ? buffer[i + 1] : uint8_t{0}}, data + 1};
        messages.push_back(m);
        i += data;
    }
}

// Renders frames, sending each message at its frame, in host blocks.
void play(Instrument& instrument, const std::vector<Message>& messages, uint64_t frames,
          float* left, float* right) {
    size_t next = 0;
    for (uint64_t done = 0; done < frames;) {
        const uint64_t end = std::min<uint64_t>(done + kBlock, frames);
        uint64_t at = done;
        for (; next < messages.size() && messages[next].frame < end; ++next) {
            const Message& m = messages[next];
            instrument.render(left + (at - done), right + (at - done),
                              static_cast<uint32_t>(m.frame - at));
            at = m.frame;
            instrument.message(m.bytes, m.size);
        }
        instrument.render(left + (at - done), right + (at - done), static_cast<uint32_t>(end - at));
        done = end;
    }
}

void ShowSong(benchmark::State& state) {
    std::string error;
    auto bank =
        bankFromBytes(std::vector<uint8_t>(kShowSong, kShowSong + kShowSongSize), "show", error);
    // The player's messages over the whole song.
    std::vector<Message> messages;
    auto player = std::make_unique<SongPlayer>();
    player->setUnitsPerSecond(1000);
    player->load(kShowSong, kShowSongSize, kRate);
    player->seek(0);
    player->setMessageObserver(record, &messages);
    std::vector<float> scratch(2 * 4096);
    uint64_t frames = 0;
    while (player->state() == PlayState::Playing) {
        player->render(scratch.data(), 4096);
        frames += 4096;
    }
    auto instrument = std::make_unique<Instrument>(kRate);
    std::vector<float> left(kBlock), right(kBlock);
    for (auto _ : state) {
        instrument->reset(*bank, 1);
        play(*instrument, messages, frames, left.data(), right.data());
        benchmark::DoNotOptimize(left.data());
    }
    state.counters["song_seconds"] = static_cast<double>(frames) / kRate;
    state.counters["x_realtime"] = benchmark::Counter(
        static_cast<double>(frames) / kRate * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(ShowSong)->Unit(benchmark::kMillisecond);

void Voices64(benchmark::State& state) {
    auto bank = builtInBank();
    // Pads (program 2, 12 voices each) on channels 0..4 and keys (program 0, 10
    // voices) on channel 5: 60 + 4 more keys fill all 64 voices.
    std::vector<Message> messages;
    for (uint8_t channel = 0; channel < 6; ++channel) {
        const uint8_t program = channel < 5 ? 2 : 0;
        messages.push_back({0, {static_cast<uint8_t>(0xC0 | channel), program, 0}, 2});
        const int notes = channel < 5 ? 12 : 4;
        for (int n = 0; n < notes; ++n) {
            messages.push_back(
                {0,
                 {static_cast<uint8_t>(0x90 | channel), static_cast<uint8_t>(40 + 3 * n), 100},
                 3});
        }
    }
    const uint64_t frames = 10 * kRate;
    auto instrument = std::make_unique<Instrument>(kRate);
    std::vector<float> left(kBlock), right(kBlock);
    int32_t busy = 0;
    for (auto _ : state) {
        instrument->reset(*bank, 1);
        play(*instrument, messages, frames, left.data(), right.data());
        int32_t counts[17] = {};
        instrument->synth().voiceCounts(counts);
        busy = counts[16];
    }
    // Voices still sounding at the end of the 10 s.
    state.counters["voices"] = busy;
    state.counters["x_realtime"] = benchmark::Counter(
        static_cast<double>(frames) / kRate * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(Voices64)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora

BENCHMARK_MAIN();
