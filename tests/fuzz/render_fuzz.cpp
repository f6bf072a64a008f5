// libFuzzer target for the sound: the input's bytes become a short valid song
// (globals, up to four patches with their modulation routes, a few channels of
// notes and controllers), which the song player renders for a second. Every
// sample must be finite, whatever the song asks of the synthesizer. Parameter
// bytes count from the synthesizer tests' defaults (a held sine, effects off),
// so small inputs already make sound.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../synth/patch_builder.h"
#include "fuzz_check.h"
#include "song/song_data.h"
#include "music/song_player.h"
#include "synth/lfo_seed.h"
#include "synth/patch.h"

namespace {

using namespace velmora;
using fuzz::failWith;

constexpr uint32_t kRate = 44100;
constexpr uint32_t kTicksPerQuarter = 128;
constexpr uint32_t kLengthTicks = 256;  // one second at 120 beats per minute
constexpr uint32_t kChunk = 1024;

// The input read front to back; zeros once it runs out.
class ByteSource {
public:
    ByteSource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
    // A parameter byte (song images hold 0..127): a quarter of the values give
    // the extremes 0 and 127, where the faults live; the others count from a
    // default (the tests' full-scale 128 read as 127), so that the empty input
    // is already a song that sounds.
    uint8_t parameter(uint8_t byDefault) {
        const uint8_t b = next();
        if (b >= 192) return (b & 1) != 0 ? 127 : 0;
        return (b + std::min<uint8_t>(byDefault, 127)) & 127;
    }
    uint32_t below(uint32_t n) { return next() % n; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

std::vector<uint8_t> patchFrom(ByteSource& in) {
    // A held full-level sine, every effect off.
    const std::vector<uint8_t> byDefault = test::PatchBuilder().bytes();
    std::vector<uint8_t> patch(Patch::kRoutesByte);
    for (int i = 0; i < Patch::kPolyphonyByte; ++i) patch[i] = in.parameter(byDefault[i]);
    patch[Patch::kPolyphonyByte] = static_cast<uint8_t>(1 + in.below(8));
    const uint8_t routes = static_cast<uint8_t>(in.below(9));
    patch[Patch::kRouteCountByte] = routes;
    for (int r = 0; r < 3 * routes; ++r) patch.push_back(in.next());
    return patch;
}

// Notes that start within the song, each with its note-off unless it would
// fall after the song's end (then it rings on), and a few controller changes.
void playFrom(ByteSource& in, ChannelData& channel) {
    const uint32_t notes = 1 + in.below(6);
    for (uint32_t i = 0; i < notes; ++i) {
        const uint32_t start = in.below(kLengthTicks);
        const uint8_t note = in.parameter(60);
        const uint8_t velocity = static_cast<uint8_t>(1 + in.below(127));
        const uint32_t end = start + 1 + in.below(kLengthTicks);
        channel.notes.push_back(SongEvent{start, note, velocity});
        if (end < kLengthTicks) channel.notes.push_back(SongEvent{end, note, 0});
    }
    for (auto& controller : channel.controllers) {
        for (uint32_t i = in.below(3); i > 0; --i) {
            controller.push_back(SongEvent{in.below(kLengthTicks), in.parameter(127), 0});
        }
    }
    auto byTick = [](const SongEvent& a, const SongEvent& b) { return a.tick < b.tick; };
    std::stable_sort(channel.notes.begin(), channel.notes.end(), byTick);
    for (auto& controller : channel.controllers) {
        std::stable_sort(controller.begin(), controller.end(), byTick);
    }
}

SongData songFrom(ByteSource& in) {
    SongData song;
    song.ticksPerQuarter = kTicksPerQuarter;
    song.lengthTicks = kLengthTicks;
    song.tempos.push_back(TempoChange{0, 500000, 4, 4, 0});
    const test::GlobalBytes globals;
    song.globals.resize(GlobalParams::kCount);
    for (int i = 0; i < GlobalParams::kCount; ++i) song.globals[i] = in.parameter(globals.bytes[i]);
    std::vector<std::vector<uint8_t>> patches(1 + in.below(4));
    for (auto& patch : patches) patch = patchFrom(in);
    song.bank = layOutBank(patches);

    const uint32_t channels = 1 + in.below(4);
    for (uint32_t c = 0; c < channels; ++c) {
        ChannelData& channel = song.channels[in.below(kChannelCount)];
        if (!channel.notes.empty()) continue;
        channel.programs.push_back(
            SongEvent{0, static_cast<uint8_t>(in.below(static_cast<uint32_t>(patches.size()))), 0});
        playFrom(in, channel);
    }
    return song;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The player holds the synthesizer's 3 MiB: made once, loaded per input.
    static const std::unique_ptr<SongPlayer> player = [] {
        auto made = std::make_unique<SongPlayer>();
        made->setUnitsPerSecond(1000);
        return made;
    }();
    ByteSource in(data, size);
    const SongData song = songFrom(in);
    std::vector<uint8_t> image;
    std::string error;
    if (!encodeSong(song, image, &error)) failWith("encode", error);
    setLfoSeed(1);
    if (!player->load(image.data(), image.size(), kRate, &error)) failWith("load", error);
    player->seek(0);
    std::vector<float> frames(2 * kChunk);
    for (uint32_t done = 0; done < kRate; done += kChunk) {
        player->render(frames.data(), kChunk);
        for (size_t i = 0; i < frames.size(); ++i) {
            if (!std::isfinite(frames[i])) {
                failWith("render", "sample " + std::to_string(2 * done + i) + " is " +
                                       std::to_string(frames[i]));
            }
        }
    }
    return 0;
}
