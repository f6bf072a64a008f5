// The offline soundtrack render loop.
#include "music/soundtrack.h"

#include <algorithm>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "dsp/pcm16.h"
#include "music/music.h"
#include "music/song_player.h"
#include "platform/audio_out.h"
#include "platform/audio_render.h"

namespace velmora {
namespace {

// Frames per render call: what one device buffer of the live output asks for.
constexpr uint32_t kChunkFrames = 1024;

bool playing(const SongPlayer& player) {
    return player.loaded() && player.state() == PlayState::Playing;
}

// Note-offs for every note the captured events leave held, one message buffer
// per channel, straight to the synthesizer. False when none was held.
bool releaseHeldNotes(SongPlayer& player) {
    std::set<std::pair<int32_t, int32_t>> held;  // channel, note
    for (const NoteEvent& e : player.takeNoteEvents()) {
        if (e.velocity > 0) {
            held.insert({e.channel, e.note});
        } else {
            held.erase({e.channel, e.note});
        }
    }
    std::vector<uint8_t> messages;
    for (auto at = held.begin(); at != held.end();) {
        const int32_t channel = at->first;
        messages.assign(1, static_cast<uint8_t>(0x90 | channel));
        for (; at != held.end() && at->first == channel; ++at) {
            messages.push_back(static_cast<uint8_t>(at->second));
            messages.push_back(0);
        }
        messages.push_back(0xFD);
        player.synth().processMessages(messages.data());
    }
    return !held.empty();
}

// Frames at the end of pcm (count frames) whose samples are all 0.
uint32_t silentFramesAtEnd(const int16_t* pcm, uint32_t count) {
    uint32_t silent = 0;
    while (silent < count && pcm[2 * (count - 1 - silent)] == 0 &&
           pcm[2 * (count - 1 - silent) + 1] == 0) {
        ++silent;
    }
    return silent;
}

}  // namespace

uint64_t renderSoundtrack(SongPlayer& player, const SoundtrackLength& length, const PcmSink& sink) {
    std::vector<float> scratch(2 * static_cast<size_t>(AudioOut::kMaxFrames));
    std::vector<int16_t> pcm(2 * static_cast<size_t>(kChunkFrames));
    std::optional<uint64_t> end = length.frames;
    if (!end && !playing(player)) end = length.tailFrames;
    const AudioRenderCallback callback = length.callback ? length.callback : &Music::renderCallback;
    // The release at the end reads the notes sent on the way.
    if (!length.frames && length.releaseLimitFrames > 0) player.setNoteCapture(true);

    uint64_t done = 0;
    uint64_t silent = 0;  // frames at 0 at the end of what was rendered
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
        const uint32_t quiet = silentFramesAtEnd(pcm.data(), frames);
        silent = quiet == frames ? silent + quiet : quiet;
    }
    if (length.frames || length.releaseLimitFrames == 0) return done;

    // Every frame so far is as it was without the release: it only adds sound
    // after the tail, until that has died away. A tail already silent with no
    // note held ends where it is.
    if (!releaseHeldNotes(player) && silent >= kSilentFrames) return done;
    silent = 0;
    for (uint64_t extra = 0; extra < length.releaseLimitFrames && silent < kSilentFrames;) {
        uint32_t frames = static_cast<uint32_t>(
            std::min<uint64_t>(kChunkFrames, length.releaseLimitFrames - extra));
        renderPcm16(callback, &player, scratch.data(), pcm.data(), static_cast<int32_t>(frames),
                    kPcm16Gain);
        const uint32_t quiet = silentFramesAtEnd(pcm.data(), frames);
        silent = quiet == frames ? silent + quiet : quiet;
        // Ends on the frame that completes the silence.
        if (silent > kSilentFrames) {
            frames -= static_cast<uint32_t>(silent - kSilentFrames);
            silent = kSilentFrames;
        }
        if (!sink(pcm.data(), frames)) return done;
        done += frames;
        extra += frames;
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
