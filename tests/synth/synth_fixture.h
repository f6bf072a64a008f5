// A synthesizer on the heap with a bank of test patches, and helpers to send
// message streams and render blocks.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "patch_builder.h"
#include "synth/lfo_seed.h"
#include "synth/synth.h"

namespace velmora::test {

// bank is declared before synth, so it is built before the constructor passes bank.data() to init,
// and it is destroyed after synth.
struct SynthFixture {
    std::vector<uint8_t> bank;
    GlobalBytes globals;
    std::unique_ptr<Synth> synth = std::make_unique<Synth>();

    explicit SynthFixture(const std::vector<PatchBuilder>& patches, uint32_t sampleRate = 44100,
                          bool applyGlobals = true)
        : bank(makeBank(patches)) {
        // Every fixture sets seed 1 before init, so fixtures built from the same patches start
        // from the same seed.
        setLfoSeed(1);
        synth->init(bank.data(), sampleRate);
        if (applyGlobals) synth->setGlobals(globals.bytes.data());
    }

    // Sends the bytes with the terminator appended.
    void send(std::initializer_list<uint8_t> bytes) { send(std::vector<uint8_t>(bytes)); }
    void send(std::vector<uint8_t> bytes) {
        bytes.push_back(0xFD);
        synth->processMessages(bytes.data());
    }
    // The output is interleaved stereo, left then right for each frame; the null right pointer
    // selects that layout, and the final 0 overwrites the buffer rather than adding to it.
    std::vector<float> render(uint32_t frames) {
        std::vector<float> out(2 * frames);
        synth->render(out.data(), frames, nullptr, 0);
        return out;
    }
    // Entries 0 to 15 are the channels and entry 16 is the total, which is how totalVoices reads
    // it.
    int32_t voicesOn(int channel) const {
        int32_t counts[17];
        synth->voiceCounts(counts);
        return counts[channel];
    }
    int32_t totalVoices() const { return voicesOn(16); }
};

// Returns the largest magnitude over samples from `from` up to min(to, size); an empty range gives
// 0.
inline float peakOf(const std::vector<float>& v, size_t from = 0, size_t to = SIZE_MAX) {
    float peak = 0.0f;
    for (size_t i = from; i < std::min(to, v.size()); ++i) peak = std::max(peak, std::fabs(v[i]));
    return peak;
}

}  // namespace velmora::test
