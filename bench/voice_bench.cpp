// Cost of one voice per rendered sample for three typical patches: a plain saw
// through a low-pass; three oscillators with both filters in series and the shaper;
// filtered noise through the ladder.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "synth/dsp.h"
#include "synth/lfo_seed.h"
#include "synth/patch.h"
#include "synth/voice.h"

namespace velmora {
namespace {

using Params = std::array<float, voiceparam::kCount>;

// All three patches start from this one. Each of the three oscillators gets the same values at
// offsets 2, 3 and 5 of its block. Any field not set here stays 0. The pulse oscillator below sets
// offset 2 to 76, which its comment calls an octave up: 12 above the 64 set here.
Params baseParams() {
    Params p{};
    p[voiceparam::kPan] = 64.0f;
    p[voiceparam::kTranspose] = 64.0f;
    for (int i = 0; i < 3; ++i) {
        // The start of oscillator i's block is kOscillator1 + i * kOscillatorStride, so o[2], o[3]
        // and o[5] are fields within that one oscillator.
        float* o = p.data() + voiceparam::kOscillator1 + i * voiceparam::kOscillatorStride;
        o[2] = 64.0f;
        o[3] = 64.0f;
        o[5] = 100.0f;
    }
    p[voiceparam::kFilterBalance] = 64.0f;
    p[voiceparam::kShaper + 1] = 32.0f;
    // Both envelopes take the same values at offsets 1 to 5, so the amp and mod envelopes have one
    // shape.
    for (int first : {voiceparam::kAmpEnvelope, voiceparam::kModEnvelope}) {
        p[first + 1] = 60.0f;
        p[first + 2] = 100.0f;
        p[first + 3] = 64.0f;
        p[first + 4] = 60.0f;
        p[first + 5] = 128.0f;
    }
    p[voiceparam::kLfo1 + 3] = 60.0f;
    p[voiceparam::kLfo1 + 6] = 20.0f;
    return p;
}

// Only oscillator 1 gets a type. Oscillators 2 and 3 keep type 0 from baseParams, and filter 2
// stays at type 0 too.
Params sawLowPass() {
    Params p = baseParams();
    p[voiceparam::kOscillator1] = 1.0f;
    p[voiceparam::kFilter1] = 1.0f;
    p[voiceparam::kFilter1 + 1] = 90.0f;
    p[voiceparam::kFilter1 + 2] = 40.0f;
    return p;
}

Params threeOscillatorsSerialShaper() {
    Params p = baseParams();
    p[voiceparam::kOscillator1] = 1.0f;                                       // saw
    p[voiceparam::kOscillator1 + voiceparam::kOscillatorStride] = 2.0f;       // pulse
    p[voiceparam::kOscillator1 + voiceparam::kOscillatorStride + 2] = 76.0f;  // an octave up
    p[voiceparam::kOscillator1 + voiceparam::kOscillatorStride + 4] = 40.0f;  // width
    p[voiceparam::kOscillator1 + 2 * voiceparam::kOscillatorStride] = 3.0f;   // sine
    p[voiceparam::kFilter1] = 1.0f;
    p[voiceparam::kFilter1 + 1] = 95.0f;
    p[voiceparam::kFilter1 + 2] = 60.0f;
    p[voiceparam::kFilter2] = 3.0f;
    p[voiceparam::kFilter2 + 1] = 40.0f;
    // Routing 1 sends the signal through both configured filters, which the file's opening comment
    // calls in series.
    p[voiceparam::kFilterRouting] = 1.0f;
    p[voiceparam::kShaper] = 1.0f;
    p[voiceparam::kShaper + 1] = 48.0f;
    p[voiceparam::kShaper + 2] = 100.0f;
    p[voiceparam::kShaper + 3] = 64.0f;
    return p;
}

Params noiseLadder() {
    Params p = baseParams();
    // Oscillator type 4 is the noise source, and filter type 6 below is the ladder that the
    // opening comment names.
    p[voiceparam::kOscillator1] = 4.0f;
    p[voiceparam::kOscillator1 + 2] = 90.0f;
    p[voiceparam::kOscillator1 + 4] = 60.0f;
    p[voiceparam::kFilter1] = 6.0f;
    p[voiceparam::kFilter1 + 1] = 85.0f;
    p[voiceparam::kFilter1 + 2] = 100.0f;
    return p;
}

// One block per iteration as the engine runs it: setup, update, render.
void runVoice(benchmark::State& state, const Params& params) {
    // The sample rate is set before gRate.blockLength is read, because frames depends on it.
    dsp::setSampleRate(44100);
    // A fixed LFO seed makes every run render the same modulation, so the timings can be compared.
    setLfoSeed(1);
    const uint32_t frames = dsp::gRate.blockLength;
    // The buffers are sized for the largest block, so any blockLength that setSampleRate picks
    // fits. The channel buffer holds two values per frame.
    std::vector<float> voiceBuffer(dsp::kMaxBlockLength), second(dsp::kMaxBlockLength);
    std::vector<float> channel(2 * dsp::kMaxBlockLength);
    Voice voice;
    voice.reset();
    // setup runs before noteOn so that the note starts with the patch. The loop calls setup again
    // each block, as the engine does, so its cost is counted.
    voice.setup(params.data());
    voice.noteOn(57, 100);
    const VoiceBuffers buffers{voiceBuffer.data(), second.data(), nullptr, nullptr};
    for (auto _ : state) {
        voice.setup(params.data());
        voice.update();
        voice.render(frames, buffers, channel.data());
        // DoNotOptimize and ClobberMemory stop the compiler from dropping the render because its
        // output is never read.
        benchmark::DoNotOptimize(channel.data());
        benchmark::ClobberMemory();
    }
    // The items counted are samples, so the reported throughput is samples per second.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * frames);
    // Seconds per sample, shown by the library in its own unit (ns).
    state.counters["ns_per_sample"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * frames,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SawLowPass(benchmark::State& state) {
    runVoice(state, sawLowPass());
}
void BM_ThreeOscillatorsSerialShaper(benchmark::State& state) {
    runVoice(state, threeOscillatorsSerialShaper());
}
void BM_NoiseLadder(benchmark::State& state) {
    runVoice(state, noiseLadder());
}

BENCHMARK(BM_SawLowPass);
BENCHMARK(BM_ThreeOscillatorsSerialShaper);
BENCHMARK(BM_NoiseLadder);

}  // namespace
}  // namespace velmora

BENCHMARK_MAIN();
