// The browser's sound: the song player and synthesizer as a small WebAssembly
// module of plain C functions, run inside the page's AudioWorklet. It starts the
// song exactly as the desktop program does (the live show, or --wav offline) and
// hands out each block as the 16-bit samples the desktop's output makes of it.
#include <cstdint>
#include <memory>

#include "dsp/pcm16.h"
#include "formats/wav_file.h"
#include "music/music.h"
#include "platform/audio_render.h"
#include "song/show_song.h"
#include "synth/lfo_seed.h"

namespace {

using velmora::Music;

// The largest block one render call takes; the worklet asks for 128 frames.
constexpr int32_t kMaxBlockFrames = 1024;

struct SoundState {
    std::unique_ptr<Music> music;
    bool live = false;
    float frames[2 * kMaxBlockFrames] = {};
    int16_t samples[2 * kMaxBlockFrames] = {};
    uint8_t wavHeader[velmora::kWavHeaderBytes] = {};
};

SoundState& state() {
    static SoundState sound;
    return sound;
}

}  // namespace

extern "C" {

// Starts the show's song at startMs. live: as the live show plays it (the
// end-of-show fade applied), otherwise as --wav renders it. hasSeed = 0 leaves
// the LFO draws unpredictable, as a live show without --seed has them.
// Returns 1 when the song loaded and plays.
__attribute__((export_name("velmora_sound_start"))) int32_t velmoraSoundStart(int32_t live,
                                                                              int32_t startMs,
                                                                              int32_t hasSeed,
                                                                              uint32_t seed) {
    SoundState& sound = state();
    sound.music.reset();
    if (hasSeed) {
        velmora::setLfoSeed(seed);
    } else {
        velmora::setLfoSeedUnpredictable();
    }
    sound.live = live != 0;
    sound.music = std::make_unique<Music>(velmora::kShowSong, velmora::kShowSongSize);
    sound.music->load();
    sound.music->play(startMs, false);
    return sound.music->player().loaded() ? 1 : 0;
}

// Renders frameCount frames (at most 1024) of the started song into the
// 16-bit samples (interleaved stereo) that velmora_sound_samples points at.
// Returns 1 while the song still plays, 0 once it is over (silence follows).
__attribute__((export_name("velmora_sound_render"))) int32_t velmoraSoundRender(
    int32_t frameCount) {
    SoundState& sound = state();
    if (!sound.music || frameCount < 0 || frameCount > kMaxBlockFrames) return 0;
    velmora::SongPlayer& player = sound.music->player();
    const velmora::AudioRenderCallback callback =
        sound.live ? &Music::liveRenderCallback : &Music::renderCallback;
    velmora::renderPcm16(callback, &player, sound.frames, sound.samples, frameCount,
                         velmora::kPcm16Gain);
    return player.loaded() && player.state() == velmora::PlayState::Playing ? 1 : 0;
}

__attribute__((export_name("velmora_sound_samples"))) int16_t* velmoraSoundSamples() {
    return state().samples;
}

// The 44-byte header --wav writes before frameCount frames of the sound.
__attribute__((export_name("velmora_sound_wav_header"))) uint8_t* velmoraSoundWavHeader(
    uint32_t frameCount) {
    SoundState& sound = state();
    const auto header = velmora::wavHeader(Music::kSampleRate, 2, frameCount);
    for (size_t i = 0; i < header.size(); ++i) sound.wavHeader[i] = header[i];
    return sound.wavHeader;
}

}  // extern "C"
