// The offline soundtrack render loop.
#include "music/soundtrack.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/audio_out.h"
#include "music/music.h"
#include "music/pcm16.h"
#include "music/song_player.h"

namespace velmora {
namespace {

// Frames per render call: what one device buffer of the live output asks for.
constexpr uint32_t kChunkFrames = 1024;

bool playing(const SongPlayer& player) {
    return player.loaded() && player.state() == PlayState::Playing;
}

}  // namespace

uint64_t renderSoundtrack(SongPlayer& player, const SoundtrackLength& length, const PcmSink& sink) {
    std::vector<float> scratch(2 * static_cast<size_t>(AudioOut::kMaxFrames));
    std::vector<int16_t> pcm(2 * static_cast<size_t>(kChunkFrames));
    std::optional<uint64_t> end = length.frames;
    if (!end && !playing(player)) end = length.tailFrames;
    const AudioRenderCallback callback = length.callback ? length.callback : &Music::renderCallback;

    uint64_t done = 0;
    while (!end || done < *end) {
        uint32_t frames = kChunkFrames;
        if (end) frames = static_cast<uint32_t>(std::min<uint64_t>(frames, *end - done));
        const bool wasPlaying = playing(player);
        const uint32_t toNextEvent = player.samplesToNextEvent();
        // While the end is unknown, a call stops at the next event tick, so the
        // tick that ends the song lies at the start or at the end of a call.
        if (!end && wasPlaying && toNextEvent > 0) frames = std::min(frames, toNextEvent);
        renderPcm16(callback, &player, scratch.data(), pcm.data(), static_cast<int32_t>(frames),
                    kPcm16Gain);
        if (!end && wasPlaying && !playing(player)) {
            end = done + toNextEvent + length.tailFrames;
            frames = static_cast<uint32_t>(std::min<uint64_t>(frames, *end - done));
        }
        if (!sink(pcm.data(), frames)) return done;
        done += frames;
    }
    return done;
}

uint64_t wholeSongFrames(const uint8_t* image, size_t size, uint32_t tailFrames) {
    auto player = std::make_unique<SongPlayer>();
    player->setUnitsPerSecond(1000);
    if (!player->load(image, size, Music::kSampleRate)) return tailFrames;
    player->seek(0);
    // The player's own frame arithmetic between event ticks (the first tick falls
    // on frame 0), in 64 bits so that no song length wraps.
    const uint64_t divisor = player->layout().tickDivisor;
    uint64_t frame = 0;
    uint64_t remainder = 0;
    while (player->state() == PlayState::Playing) {
        player->processTick();
        if (player->state() != PlayState::Playing) break;
        const uint64_t product =
            uint64_t{player->nextEventTick() - player->currentTick()} * player->tickRate();
        uint64_t frames = product / divisor;
        remainder += product % divisor;
        if (remainder >= divisor) {
            remainder -= divisor;
            frames += 1;
        }
        frame += std::min<uint64_t>(frames, UINT32_MAX);
    }
    return frame + tailFrames;
}

}  // namespace velmora
