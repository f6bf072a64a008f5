// Cost of the speech synthesizer per synthesizer block: the phoneme machine with
// its seven resonator designs, and the per-sample filter over 128 frames.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

#include "speech/speech_synth.h"

namespace {

constexpr uint32_t kBlock = 128;
constexpr const char* kText =
    "!DHAX_ !kwIH_k !br4AH_UHn !fAA_ks !jAH_mps !OW!vER_ !DHAX_ !lEY!zIY_ !dAA_g ";

velmora::SpeechSynth* speakingSynth() {
    static velmora::SpeechSynth speech;
    static std::array<const char*, velmora::SpeechSynth::kTextSlots> slots{kText};
    speech = velmora::SpeechSynth{};
    speech.setSampleRate(44100);
    speech.init();
    speech.setTexts(slots.data());
    return &speech;
}

void BM_SpeechTick(benchmark::State& state) {
    velmora::SpeechSynth& speech = *speakingSynth();
    int64_t blocks = 0;
    for (auto _ : state) {
        // Keep the machine moving through the text instead of resting on a wait.
        if ((blocks & 31) == 0) speech.noteOn();
        if ((blocks & 31) == 16) speech.noteOff();
        speech.tick();
        benchmark::DoNotOptimize(speech.targetCoefficients()[0]);
        ++blocks;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SpeechTick);

void BM_SpeechRenderBlock(benchmark::State& state) {
    velmora::SpeechSynth& speech = *speakingSynth();
    speech.noteOn();
    speech.tick();
    std::vector<float> input(2 * kBlock);
    for (uint32_t n = 0; n < kBlock; ++n) input[2 * n] = input[2 * n + 1] = std::sin(0.05f * n);
    std::vector<float> frames(2 * kBlock);
    for (auto _ : state) {
        frames = input;
        speech.render(frames.data(), kBlock);
        benchmark::DoNotOptimize(frames.data());
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_SpeechRenderBlock);

}  // namespace

BENCHMARK_MAIN();
