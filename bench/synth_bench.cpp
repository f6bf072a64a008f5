// Synthesizer speed on one core, as "times faster than real time" (the x_realtime
// counter: seconds of audio rendered per second of wall time).
//   ShowSong:  the show's own song, start to end, through the song player.
//   DenseSong: a busier song of the same tempo (four patches: drums, bass, pads,
//              lead and the speech channel; about 11 voices at a time).
//   Stress:   all 64 voices busy on 16 channels, every unit of every voice and
//             strip switched on, reverb and global delay fed.
// The rate is taken over CPU time, so other work on a shared machine does not
// count. Run pinned to one core: taskset -c 0 ./build/bench/synth_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "song/show_song.h"
#include "song/song_data.h"
#include "music/song_player.h"
#include "patch_builder.h"
#include "synth/lfo_seed.h"
#include "synth/synth.h"

namespace velmora {
namespace {

using test::PatchBuilder;
namespace vp = voiceparam;
namespace cp = channelparam;

// Every duration in this file is seconds times this rate, e.g. the Stress run's 5 s is 220500
// frames.
constexpr uint32_t kRate = 44100;
constexpr uint32_t kChunk = 1024;  // frames per render call, like the audio callback

// ---------------------------------------------------------------------------
// A dense song

PatchBuilder drumPatch() {
    // Two oscillators on four voices of polyphony; like the other three song patches it ends with
    // route(7, 127, 59) and an output level of 0, so all four share that setting and differ only
    // in the lines above.
    return PatchBuilder()
        .oscillator(0, 4, 90)   // noise
        .oscillator(1, 3, 120)  // body
        .voice(vp::kOscillator1 + 2, 100)
        .voice(vp::kFilter1, 2)
        .voice(vp::kFilter1 + 1, 100)
        .ampEnvelope(0, 40, 0, 64, 30, 128)
        .channel(cp::kReverbSend, 40)
        .channel(cp::kCompressor, 1)
        .channel(cp::kCompressor + 4, 90)
        .channel(cp::kCompressor + 5, 64)
        .route(7, 127, 59)
        .channel(cp::kOutputLevel, 0)
        .polyphony(4);
}

// Polyphony 2 matches the bass line in denseSong: a note at t lasts to t + 100 and its octave at t
// + 64 lasts to t + 114, so for 36 ticks two bass voices sound together, and both end before the
// next quarter at t + 128.
PatchBuilder bassPatch() {
    return PatchBuilder()
        .oscillator(0, 2, 100)
        .oscillator(1, 1, 80)
        .voice(vp::kOscillator1 + vp::kOscillatorStride + 3, 70)
        .voice(vp::kFilter1, 6)
        .voice(vp::kFilter1 + 1, 60)
        .voice(vp::kFilter1 + 2, 50)
        .route(9, 90, vp::kFilter1 + 1)
        .modEnvelope(0, 50, 20, 64, 40, 128)
        .ampEnvelope(0, 30, 90, 64, 30, 128)
        .voice(vp::kShaper, 1)
        .voice(vp::kShaper + 1, 48)
        .channel(cp::kBassShelf, 64)
        .route(7, 127, 59)
        .channel(cp::kOutputLevel, 0)
        .polyphony(2);
}

// Program 2, used on channels 2 and 15; a chord holds three voices for 1016 ticks and the next
// chord comes at 1024, so held chords do not overlap.
PatchBuilder padPatch() {
    return PatchBuilder()
        .oscillator(0, 1, 70)
        .oscillator(1, 1, 70)
        .voice(vp::kOscillator1 + vp::kOscillatorStride + 3, 66)
        .oscillator(2, 2, 50)
        .voice(vp::kFilter1, 1)
        .voice(vp::kFilter1 + 1, 80)
        .voice(vp::kLfo1 + 3, 40)
        .voice(vp::kLfo1 + 6, 20)
        .route(10, 100, vp::kFilter1 + 1)
        .ampEnvelope(60, 40, 100, 64, 70, 110)
        .channel(cp::kDelay, 90)
        .channel(cp::kDelay + 1, 80)
        .channel(cp::kDelay + 2, 40)
        .channel(cp::kDelay + 3, 50)
        .channel(cp::kDelay + 5, 20)
        .channel(cp::kReverbSend, 90)
        .channel(cp::kDelaySend, 40)
        .route(7, 127, 59)
        .channel(cp::kOutputLevel, 0)
        .polyphony(12);
}

// Program 3, played on channel 10 only, on three quarters of every four with 90-tick notes, so its
// held notes never overlap each other.
PatchBuilder leadPatch() {
    return PatchBuilder()
        .oscillator(0, 1, 90)
        .oscillator(1, 5, 60)
        .voice(vp::kFilter1, 1)
        .voice(vp::kFilter1 + 1, 90)
        .voice(vp::kFilter1 + 2, 70)
        .voice(vp::kFilter2, 3)
        .voice(vp::kFilter2 + 1, 30)
        .voice(vp::kFilterRouting, 1)
        .voice(vp::kLfo1 + 3, 60)
        .voice(vp::kLfo1 + 6, 10)
        .route(10, 80, vp::kOscillator1 + 3)
        .ampEnvelope(5, 30, 100, 64, 50, 128)
        .channel(cp::kShaper, 1)
        .channel(cp::kShaper + 1, 40)
        .channel(cp::kReverbSend, 60)
        .channel(cp::kDelaySend, 60)
        .route(7, 127, 59)
        .channel(cp::kOutputLevel, 0)
        .polyphony(4);
}

// Sets global parameter bytes by index on test::GlobalBytes; the trailing comments group the
// indices, and indices not set here keep whatever GlobalBytes starts with.
std::vector<uint8_t> showGlobals() {
    test::GlobalBytes g;
    g.set(0, 80).set(1, 70).set(2, 20).set(3, 90);                         // reverb
    g.set(4, 100).set(5, 90).set(6, 60).set(7, 70).set(8, 30).set(9, 10);  // global delay
    g.set(11, 2).set(12, 110);                                             // tone filter
    g.set(13, 1).set(14, 0).set(16, 5).set(17, 110).set(18, 40).set(19, 10).set(20, 40);
    return g.bytes;
}

// The song reader takes parameter bytes 0..127 only; the builder's full-scale
// defaults (128) become 127 here.
std::vector<uint8_t> songPatch(const PatchBuilder& patch) {
    std::vector<uint8_t> bytes = patch.bytes();
    // Clamps each byte: 128 becomes 127, while 100 stays 100.
    for (uint8_t& b : bytes) b = std::min<uint8_t>(b, 127);
    return bytes;
}

// 128 ticks per quarter at 371519 microseconds per quarter, like the show.
SongData denseSong(uint32_t seconds) {
    SongData song;
    song.ticksPerQuarter = 128;
    song.tempos.push_back(TempoChange{0, 371519, 4, 4, 0});
    // Truncates to whole quarters: for 60 s, 60 / 0.371519 = 161.5, so 161 quarters and
    // lengthTicks = 161 * 128 = 20608.
    const uint32_t quarters = static_cast<uint32_t>(seconds / 0.371519);
    song.lengthTicks = quarters * 128;
    song.globals = showGlobals();
    // Bank order sets the program numbers: 0 drums, 1 bass, 2 pads, 3 lead.
    song.bank = layOutBank(
        {songPatch(drumPatch()), songPatch(bassPatch()), songPatch(padPatch()), songPatch(leadPatch())});
    // Pushes a note-on and its note-off (velocity 0 at tick + length) out of tick order, which is
    // why each channel's list is sorted at the end.
    auto note = [](ChannelData& c, uint32_t tick, uint8_t n, uint32_t length, uint8_t velocity) {
        c.notes.push_back(SongEvent{tick, n, velocity});
        c.notes.push_back(SongEvent{tick + length, n, 0});
    };
    // channel: program
    const uint8_t programs[6] = {0, 0, 1, 2, 3, 2};
    // Pairs with programs by index: channels 3 and 4 both play drums (kick and snare), 1 bass, 2
    // pads, 10 lead and 15 pads again.
    const int channels[6] = {3, 4, 1, 2, 10, 15};
    for (int i = 0; i < 6; ++i) {
        ChannelData& c = song.channels[channels[i]];
        c.programs.push_back(SongEvent{0, programs[i], 0});
        // Controller 6 set to 110 on each used channel at tick 1, one tick after its program
        // change at tick 0.
        c.controllers[6].push_back(SongEvent{1, 110, 0});
    }
    const uint8_t chord[4][3] = {{57, 60, 64}, {53, 57, 60}, {55, 59, 62}, {52, 55, 59}};
    // Stops one quarter short so every note-off falls inside the song: for 60 s the last kick
    // starts at 2 + 159 * 128 = 20354 and ends at 20414, and the last chord (q = 152) ends at
    // 20474, both under 20608.
    for (uint32_t q = 0; q + 1 < quarters; ++q) {
        // Notes start 2 ticks past each quarter line, after the tick-1 controller events.
        const uint32_t t = 2 + q * 128;
        note(song.channels[3], t, 36, 60, 120);                                           // kick
        if (q % 2 == 1) note(song.channels[4], t, 50, 60, 100);                           // snare
        // The bass root steps every 8 quarters through 33, 35, 37, 39 ((q / 8) % 4 * 2 gives 0, 2,
        // 4, 6), in step with the chord chosen on the pad channel.
        note(song.channels[1], t, static_cast<uint8_t>(33 + (q / 8) % 4 * 2), 100, 110);  // bass
        note(song.channels[1], t + 64, static_cast<uint8_t>(45 + (q / 8) % 4 * 2), 50, 90);
        if (q % 8 == 0) {
            for (uint8_t n : chord[(q / 8) % 4]) note(song.channels[2], t, n, 8 * 128 - 8, 90);
        }
        // Lead pitch walks by fifths within an octave: q = 0 gives 69, q = 1 gives 74, q = 2 gives
        // 79, and q = 3 is silent.
        if (q % 4 < 3) note(song.channels[10], t, static_cast<uint8_t>(69 + (q * 5) % 12), 90, 100);
        if (q % 16 == 4) note(song.channels[15], t, 60, 256, 100);
    }
    for (ChannelData& c : song.channels) {
        // stable_sort keeps events with the same tick in the order they were pushed, so a note-on
        // and note-off on one tick are not swapped.
        std::stable_sort(c.notes.begin(), c.notes.end(),
                         [](const SongEvent& a, const SongEvent& b) { return a.tick < b.tick; });
    }
    return song;
}

// Plays `seconds` of the image through a player from the start, repeatedly.
void playSong(benchmark::State& state, const uint8_t* image, size_t size, uint32_t seconds) {
    std::string error;
    // The LFO seed is fixed before the player exists, so every run of a benchmark starts from the
    // same seed.
    setLfoSeed(1);
    auto player = std::make_unique<SongPlayer>();
    player->setUnitsPerSecond(1000);
    player->setSynthMeters(false);  // as the show plays: nothing reads them
    // A song that fails to load marks the benchmark as errored and renders nothing.
    if (!player->load(image, size, kRate, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<float> out(2 * kChunk);
    const uint32_t total = seconds * kRate;
    double voiceSum = 0.0, chunks = 0.0;
    // Entry 16 of the counts is the figure read as busy voices, the same entry Stress compares
    // against 64.
    int32_t counts[17];
    for (auto _ : state) {
        // Each iteration restarts at the song's start, so every iteration renders the same span.
        player->seek(0);
        // Whole chunks only: 60 s is 2646000 frames, rendered as 2584 chunks or 2646016 frames, 16
        // more than asked, while x_realtime counts just the 60 s.
        for (uint32_t done = 0; done < total; done += kChunk) {
            player->render(out.data(), kChunk);
            player->synth().voiceCounts(counts);
            voiceSum += counts[16];
            chunks += 1.0;
        }
        benchmark::DoNotOptimize(out.data());
    }
    // Averages the busy-voice count over every chunk of every iteration.
    state.counters["mean_voices"] = voiceSum / chunks;
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(seconds) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

void ShowSong(benchmark::State& state) {
    // The show's 111.5 s: the song's last event is at 108.7 s, its last chord held on.
    playSong(state, kShowSong, kShowSongSize, 112);
}
// Each benchmark here reports milliseconds per iteration, with x_realtime as the rate counter.
BENCHMARK(ShowSong)->Unit(benchmark::kMillisecond);

void DenseSong(benchmark::State& state) {
    const uint32_t seconds = 60;
    std::vector<uint8_t> image;
    std::string error;
    // The dense song is built and encoded once, before playSong, so its encoding stays out of the
    // timing.
    if (!encodeSong(denseSong(seconds), image, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    playSong(state, image.data(), image.size(), seconds);
}
BENCHMARK(DenseSong)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------
// Stress: 64 voices, every unit on

PatchBuilder stressPatch(int channel) {
    // Parameters vary with the channel so neighbouring channels differ: channel 7, for instance,
    // gets filter1 mode 3, filter2 mode 7, routing 2, compressor 2 with its second byte 0, and
    // effect order 1.
    return PatchBuilder()
        .oscillator(0, 1, 80)
        .oscillator(1, 2, 70)
        .oscillator(2, 4, 50)
        .voice(vp::kOscillator1 + vp::kOscillatorStride + 3, 70)
        .voice(vp::kFilter1, static_cast<uint8_t>(1 + channel % 5))
        .voice(vp::kFilter1 + 1, 90)
        .voice(vp::kFilter1 + 2, 40)
        .voice(vp::kFilter2, static_cast<uint8_t>(6 + channel % 2))
        .voice(vp::kFilter2 + 1, 70)
        .voice(vp::kFilter2 + 2, 30)
        .voice(vp::kFilterRouting, static_cast<uint8_t>(channel % 2 ? 2 : 1))
        .voice(vp::kShaper, 1)
        .voice(vp::kShaper + 1, 40)
        .voice(vp::kLfo1 + 3, 50)
        .voice(vp::kLfo1 + 6, 20)
        .route(10, 90, vp::kFilter1 + 1)
        .route(9, 80, vp::kFilter2 + 1)
        .ampEnvelope(0, 20, 100, 64, 40, 128)
        .channel(cp::kOutputLevel, 40)
        .channel(cp::kShaper, 1)
        .channel(cp::kShaper + 1, 36)
        .channel(cp::kBassShelf, 40)
        .channel(cp::kDelay, 90)
        .channel(cp::kDelay + 1, 80)
        .channel(cp::kDelay + 2, 60)
        .channel(cp::kDelay + 3, 70)
        .channel(cp::kDelay + 5, 30)
        .channel(cp::kCompressor, static_cast<uint8_t>(1 + channel % 2))
        .channel(cp::kCompressor + 1, static_cast<uint8_t>(channel % 3 == 0 ? 1 : 0))
        .channel(cp::kCompressor + 3, 5)
        .channel(cp::kCompressor + 4, 80)
        .channel(cp::kCompressor + 5, 64)
        .channel(cp::kReverbSend, 60)
        .channel(cp::kDelaySend, 50)
        .channel(cp::kEffectOrder, static_cast<uint8_t>(channel % 2))
        .polyphony(4);
}

void Stress(benchmark::State& state) {
    std::vector<PatchBuilder> patches;
    // Sixteen patches in channel order; the start messages below give channel c program c.
    for (int c = 0; c < 16; ++c) patches.push_back(stressPatch(c));
    const std::vector<uint8_t> bank = test::makeBank(patches);
    test::GlobalBytes globals;
    globals.set(3, 100).set(4, 100).set(5, 90).set(6, 50).set(7, 60).set(8, 20).set(9, 20);
    globals.set(12, 110).set(13, 1).set(17, 100).set(18, 40);

    setLfoSeed(1);
    auto synth = std::make_unique<Synth>();
    synth->init(bank.data(), kRate);
    synth->setMetersOn(false);  // as the show plays: nothing reads them
    synth->setGlobals(globals.bytes.data());
    std::vector<uint8_t> start;
    // Program changes are status 0xC0 | channel followed by one data byte, here the channel's own
    // program.
    for (uint8_t c = 0; c < 16; ++c) start.insert(start.end(), {static_cast<uint8_t>(0xC0 | c), c});
    // 0xFD ends the message list handed to processMessages.
    start.push_back(0xFD);
    synth->processMessages(start.data());

    // Every 0.1 s each channel restrikes its four notes: releases and note ons
    // keep all 64 voices allocated, the stealing path included.
    std::vector<uint8_t> strike;
    for (uint8_t c = 0; c < 16; ++c) {
        for (uint8_t k = 0; k < 4; ++k) {
            // Pitches are 40 + 2c + 7k, distinct within a channel, from 40 up to 91 on channel 15
            // (40 + 30 + 21).
            const uint8_t n = static_cast<uint8_t>(40 + c * 2 + k * 7);
            strike.insert(strike.end(), {static_cast<uint8_t>(0x80 | c), n, 0,
                                         static_cast<uint8_t>(0x90 | c), n, 100});
        }
    }
    // Sixteen channels times four notes gives 64 note-off and note-on pairs per strike.
    strike.push_back(0xFD);

    const uint32_t seconds = 5;
    std::vector<float> out(2 * kChunk);
    int32_t counts[17] = {};
    for (auto _ : state) {
        // Starting at kRate makes the first chunk of every iteration strike; after that the
        // 4410-frame threshold is reached after five chunks, so strikes come every 5120 frames,
        // about 0.116 s.
        uint32_t sinceStrike = kRate;
        for (uint32_t done = 0; done < seconds * kRate; done += kChunk) {
            if (sinceStrike >= kRate / 10) {
                synth->processMessages(strike.data());
                sinceStrike = 0;
            }
            synth->render(out.data(), kChunk, nullptr, 0);
            sinceStrike += kChunk;
        }
        benchmark::DoNotOptimize(out.data());
        // Counted after the iteration's last chunk; anything short of 64 busy voices marks the run
        // as failed.
        synth->voiceCounts(counts);
        if (counts[16] != 64) state.SkipWithError("not all 64 voices were busy");
    }
    // Counts 5 s per iteration although 216 chunks render 221184 frames, slightly more than
    // 220500.
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(seconds) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(Stress)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora

// Provides main, which runs the three benchmarks registered in this file: ShowSong, DenseSong and
// Stress.
BENCHMARK_MAIN();
