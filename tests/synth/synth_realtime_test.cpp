// The synthesizer on the audio thread: no allocation inside processMessages and
// render, and random valid MIDI over random patches never produces NaN,
// infinity or denormal output.
#include <gtest/gtest.h>

#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <new>
#include <random>

#include "synth_fixture.h"

namespace {
// Bumped by the replacement operator new below; the tests read it before and after a section.
std::atomic<long> gAllocations{0};
}  // namespace

// Every allocation of the test binary goes through here and is counted.
void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    // A zero-size request is rounded up to 1, so a null from malloc always means failure and turns
    // into bad_alloc.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// Both delete forms release memory with free, matching the malloc above.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace velmora::test {
namespace {

namespace vp = voiceparam;
namespace cp = channelparam;

// A patch with every unit busy: three oscillators, both filters, the shaper,
// the channel delay and compressor, reverb and delay sends.
PatchBuilder busyPatch() {
    return PatchBuilder()
        .oscillator(0, 1, 100)
        .oscillator(1, 2, 80)
        .oscillator(2, 4, 60)
        .voice(vp::kFilter1, 1)
        .voice(vp::kFilter2, 6)
        .voice(vp::kFilterRouting, 2)
        .voice(vp::kShaper, 1)
        .channel(cp::kDelay, 100)
        .channel(cp::kDelay + 2, 60)
        .channel(cp::kCompressor, 2)
        .channel(cp::kReverbSend, 60)
        .channel(cp::kDelaySend, 60)
        .ampEnvelope(10, 60, 80, 64, 40, 128)
        .route(10, 100, vp::kFilter1 + 1)
        .polyphony(16);
}

TEST(SynthRealtime, NothingIsAllocatedInsideProcessMessagesAndRender) {
    SynthFixture f({busyPatch(), PatchBuilder()});
    f.globals.set(3, 100).set(4, 100).set(6, 40).set(13, 1);
    f.synth->setGlobals(f.globals.bytes.data());
    // Program change on channel 1, two notes on channel 0 by running status, controller 7, a note
    // on channel 15, controller 123, a program change on channel 0, 0xFF, then the 0xFD
    // terminator.
    std::vector<uint8_t> messages = {0xC1, 1,  0x90, 60,   100, 64, 100,  0xB0, 7,    100,
                                     0x9F, 60, 90,   0xB0, 123, 0,  0xC0, 1,    0xFF, 0xFD};
    // The buffers are made before the count starts, so only work inside the synth is measured.
    std::vector<float> out(2 * 5000);
    std::vector<float> right(5000);

    const long before = gAllocations.load();
    f.synth->processMessages(messages.data());
    // The stream ends with 0xFF, so globals are applied again before the second pass; that pass
    // starts at the 0x90 just after the first program change.
    f.synth->setGlobals(f.globals.bytes.data());
    f.synth->processMessages(messages.data() + 2);
    // Both layouts are covered: interleaved with overwrite, then planar with add.
    f.synth->render(out.data(), 5000, nullptr, 0);
    f.synth->render(out.data(), 5000, right.data(), 1);
    const long after = gAllocations.load();
    EXPECT_EQ(after - before, 0);

    // The counter does see allocations made elsewhere.
    auto probe = std::make_unique<int>(1);
    // Without this check, a replacement operator new that never took effect would let the zero
    // above pass trivially.
    EXPECT_GT(gAllocations.load(), after);
}

// Random bytes 0..127 for every parameter, random polyphony and routes.
PatchBuilder randomPatch(std::mt19937& rng) {
    std::uniform_int_distribution<int> byte(0, 127);
    PatchBuilder p;
    // Every byte below the polyphony byte is random; polyphony is then 1 to 16, and there are 0 to
    // 5 routes whose last argument stays below 92.
    for (int i = 0; i < Patch::kPolyphonyByte; ++i) p.bytes()[i] = static_cast<uint8_t>(byte(rng));
    p.polyphony(static_cast<uint8_t>(1 + byte(rng) % 16));
    const int routes = byte(rng) % 6;
    for (int r = 0; r < routes; ++r) {
        p.route(static_cast<uint8_t>(byte(rng) % 16), static_cast<uint8_t>(byte(rng)),
                static_cast<uint8_t>(byte(rng) % 92));
    }
    return p;
}

bool badSample(float v) {
    // Flags NaN, infinity and subnormals (a nonzero magnitude under FLT_MIN); exact zero is
    // allowed.
    return !std::isfinite(v) || (v != 0.0f && std::fabs(v) < FLT_MIN);
}

TEST(SynthRealtime, RandomMidiOverRandomPatchesStaysFiniteAndNormal) {
    for (uint32_t seed : {11u, 12u}) {
        std::mt19937 rng(seed);
        std::vector<PatchBuilder> patches;
        for (int p = 0; p < 6; ++p) patches.push_back(randomPatch(rng));
        SynthFixture f(patches);
        std::uniform_int_distribution<int> byte(0, 127);
        for (int i = 0; i < GlobalParams::kCount; ++i)
            f.globals.set(i, static_cast<uint8_t>(byte(rng)));
        f.synth->setGlobals(f.globals.bytes.data());

        const uint32_t totalFrames = 15 * 44100;  // two seeds, 30 s in all
        std::vector<float> out(2 * 2048);
        uint32_t done = 0;
        while (done < totalFrames) {
            std::vector<uint8_t> msg;
            // Each call carries one to six messages: kind 0 to 7 is a note-on, 8 to 11 a note-off,
            // 12 to 13 a controller and 14 to 15 a program change, so half of the messages start
            // notes.
            const int count = 1 + byte(rng) % 6;
            for (int m = 0; m < count; ++m) {
                const uint8_t channel = static_cast<uint8_t>(byte(rng) % 16);
                const int kind = byte(rng) % 16;
                if (kind < 8) {
                    msg.insert(msg.end(),
                               {static_cast<uint8_t>(0x90 | channel),
                                static_cast<uint8_t>(byte(rng)), static_cast<uint8_t>(byte(rng))});
                } else if (kind < 12) {
                    msg.insert(msg.end(), {static_cast<uint8_t>(0x80 | channel),
                                           static_cast<uint8_t>(byte(rng)), 0});
                } else if (kind < 14) {
                    // 7 appears three times, so 3 of every 11 controller messages are controller
                    // 7.
                    const uint8_t numbers[] = {1, 2, 3, 4, 5, 6, 7, 7, 7, 120, 123};
                    msg.insert(msg.end(),
                               {static_cast<uint8_t>(0xB0 | channel), numbers[byte(rng) % 11],
                                static_cast<uint8_t>(byte(rng))});
                } else {
                    // Programs stay below 6, the number of patches in this bank.
                    msg.insert(msg.end(), {static_cast<uint8_t>(0xC0 | channel),
                                           static_cast<uint8_t>(byte(rng) % 6)});
                }
            }
            msg.push_back(0xFD);
            f.synth->processMessages(msg.data());
            const uint32_t frames =
                std::min<uint32_t>(1 + static_cast<uint32_t>(rng() % 2048), totalFrames - done);
            f.synth->render(out.data(), frames, nullptr, 0);
            for (uint32_t i = 0; i < 2 * frames; ++i) {
                // i / 2 turns the interleaved index into a frame; the assertion stops at the first
                // bad sample.
                ASSERT_FALSE(badSample(out[i]))
                    << "seed " << seed << " frame " << done + i / 2 << " value " << out[i];
            }
            done += frames;
        }
    }
}

}  // namespace
}  // namespace velmora::test
