// Offline rendering of the soundtrack: the player driven by the same render
// callback and 16-bit conversion as the live audio output, as fast as the
// synthesizer goes, into a sink (the WAV writer, or a test).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace velmora {

class SongPlayer;

// Receives frameCount interleaved stereo 16-bit frames; false stops the render.
using PcmSink = std::function<bool(const int16_t* samples, uint32_t frameCount)>;

struct SoundtrackLength {
    // Exactly this many frames, or (empty) to the song's end plus tailFrames.
    std::optional<uint64_t> frames;
    uint32_t tailFrames = 2 * 44100;
    // Whole song only, above 0: when the tail is over, the notes still held (a
    // song may leave notes without a note-off) are released and the render goes
    // on until the sound has died away (kSilentFrames frames in a row at 0 in
    // 16 bits), at most this many frames more. 0 ends with the tail. The notes
    // held are those sent from the call on (the player's note capture is turned
    // on for it): a player moved by a seek must capture from before the seek
    // for the notes that sounded there to count.
    uint64_t releaseLimitFrames = 0;
    // What renders each block: the song as it is (Music::renderCallback) unless
    // a caller wants the sound as the live output plays it.
    void (*callback)(void* context, float* frames, int32_t frameCount) = nullptr;
};

// How long the sound must have stayed at 0 for the released tail to be over:
// 50 ms, longer than the period of any note the synthesizer plays.
inline constexpr uint32_t kSilentFrames = 2205;

// Renders from the player's current position; the player must be set up as
// Music::start(false) leaves it. The song's end is the frame of its last event
// tick; a player that is not playing counts as ended at once. Returns the
// frames given to the sink.
uint64_t renderSoundtrack(SongPlayer& player, const SoundtrackLength& length, const PcmSink& sink);

// The frames renderSoundtrack gives for the whole song (the frame of its last event
// tick plus tailFrames), found by stepping a player of its own through the event
// ticks without rendering, so that a render too long for its file is refused before
// any work. A song that does not load counts as ending at once.
uint64_t wholeSongFrames(const uint8_t* image, size_t size, uint32_t tailFrames);

}  // namespace velmora
