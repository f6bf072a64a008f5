// Tempo and length limits of the player's 32-bit time arithmetic.
#include "song/song_limits.h"

#include <algorithm>
#include <vector>

#include "song/song_image.h"

namespace velmora {
namespace {

constexpr uint64_t kTickRatePerMicro = 44100 / 100;  // the player's (sample rate / 100)
constexpr uint32_t kDefaultMicrosPerQuarter = 500000;

// Every stream the player walks: the tempo map and the streams of the channels
// that play notes (it skips the others whole).
template <typename Visit>
void forEachPlayedStream(const SongLayout& layout, Visit visit) {
    visit(layout.tempo);
    for (const ChannelStreams& channel : layout.channels) {
        if (channel.notes.count == 0) continue;
        visit(channel.notes);
        visit(channel.program);
        visit(channel.bend);
        for (const StreamRef& controller : channel.controllers) visit(controller);
    }
}

uint64_t framesFor(uint64_t ticks, uint32_t micros, const SongLayout& layout) {
    return ticks * (kTickRatePerMicro * micros) / layout.tickDivisor;
}

}  // namespace

static_assert(uint64_t{441} * kMaxMicrosPerQuarter <= 0xFFFFFFFFu,
              "the tick rate at 44100 Hz fits 32 bits for every tempo the grid allows");

std::string tempoProblem(uint32_t microsPerQuarter) {
    if (microsPerQuarter >= kMinMicrosPerQuarter && microsPerQuarter <= kMaxMicrosPerQuarter)
        return {};
    return "tempo of " + std::to_string(microsPerQuarter) +
           " microseconds per quarter is outside " + std::to_string(kMinMicrosPerQuarter) + ".." +
           std::to_string(kMaxMicrosPerQuarter) + ", the tempos the player can time";
}

std::string GridCount::problem(uint32_t lengthTicks) const {
    if (lengthTicks < lastTempoTick_) {
        return "length " + std::to_string(lengthTicks) + " lies before the tempo change at tick " +
               std::to_string(lastTempoTick_);
    }
    const uint64_t after = lengthTicks - lastTempoTick_;
    if (after > kMaxTicksAfterLastTempo) {
        return "length " + std::to_string(lengthTicks) + " lies more than " +
               std::to_string(kMaxTicksAfterLastTempo) +
               " ticks after the last tempo change (at tick " + std::to_string(lastTempoTick_) +
               "), more than the player's grid can count";
    }
    const uint64_t points = points_ + after * 8 / ticksPerQuarter_;
    if (points > kMaxGridPoints) {
        return "song length gives " + std::to_string(points) + " grid points, more than " +
               std::to_string(kMaxGridPoints);
    }
    return {};
}

std::string intervalProblem(const SongLayout& layout) {
    // No interval is longer than the largest delta of a stream (the next event's
    // stream had its previous record at or before this tick): when that fits at
    // the slowest tempo, every interval does, which is the rule for real songs.
    uint32_t slowest = layout.tempo.count > 0 ? 0 : kDefaultMicrosPerQuarter;
    for (uint32_t i = 0; i < layout.tempo.count; ++i) {
        slowest = std::max(slowest, layout.tempoMicros(i));
    }
    if (layout.tempo.count > 0 && layout.tempo.delta(0) > 0) {
        slowest = std::max(slowest, kDefaultMicrosPerQuarter);
    }
    uint32_t widest = 0;
    forEachPlayedStream(layout, [&](const StreamRef& stream) {
        for (uint32_t i = 0; i < stream.count; ++i) widest = std::max(widest, stream.delta(i));
    });
    if (framesFor(widest, slowest, layout) <= kMaxFramesBetweenEvents) return {};

    // Otherwise every interval, each at the tempo the player has then.
    std::vector<uint32_t> ticks;
    forEachPlayedStream(layout, [&](const StreamRef& stream) {
        uint32_t tick = 0;
        for (uint32_t i = 0; i < stream.count; ++i) ticks.push_back(tick += stream.delta(i));
    });
    std::sort(ticks.begin(), ticks.end());
    ticks.erase(std::unique(ticks.begin(), ticks.end()), ticks.end());
    uint32_t micros = kDefaultMicrosPerQuarter;
    uint32_t record = 0;
    uint64_t recordTick = layout.tempo.count > 0 ? layout.tempo.delta(0) : UINT64_MAX;
    for (size_t k = 0; k + 1 < ticks.size(); ++k) {
        while (record < layout.tempo.count && recordTick <= ticks[k]) {
            micros = layout.tempoMicros(record);
            if (++record < layout.tempo.count) recordTick += layout.tempo.delta(record);
        }
        const uint64_t frames = framesFor(ticks[k + 1] - ticks[k], micros, layout);
        if (frames > kMaxFramesBetweenEvents) {
            return "events at ticks " + std::to_string(ticks[k]) + " and " +
                   std::to_string(ticks[k + 1]) + " lie " + std::to_string(frames) +
                   " frames apart at " + std::to_string(micros) +
                   " microseconds per quarter, more than the player counts (" +
                   std::to_string(kMaxFramesBetweenEvents) + ", 27 hours)";
        }
    }
    return {};
}

}  // namespace velmora
