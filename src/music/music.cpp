// Music: start-up of the soundtrack, the silent pre-scan and the clock-driven
// note-time tables.
#include "music/music.h"

#include <cstdio>

#include "platform/audio_out.h"
#include "music/end_fade.h"
#include "music/song_player.h"
#include "platform/clock.h"

namespace velmora {

Music::Music(const uint8_t* songImage, size_t songSize, ClockFunction clock)
    : songImage_(songImage),
      songSize_(songSize),
      player_(std::make_unique<SongPlayer>()),
      clock_(clock ? std::move(clock) : ClockFunction(&Clock::now)),
      heard_(clock_, static_cast<int32_t>(kSampleRate)) {}

Music::~Music() {
    AudioOut::close();
    player_->unload();
    player_.reset();
}

void Music::start(bool withAudio) {
    load();
    play(0, withAudio);
}

void Music::load() {
    player_->setUnitsPerSecond(1000);
    // Nothing in the show reads the synthesizer's level meters.
    player_->setSynthMeters(false);
    player_->load(songImage_, songSize_, kSampleRate);
}

void Music::play(int64_t startMs, bool withAudio) {
    scanFrom(startMs);
    startSound(startMs, withAudio);
}

void Music::playWholeSongFrom(int64_t startMs, bool withAudio) {
    scanFrom(0);
    startSound(startMs, withAudio);
}

void Music::changeSong(const uint8_t* songImage, size_t songSize, int64_t startMs, bool withAudio) {
    player_->stop();
    AudioOut::close();
    audioOpen_ = false;
    songImage_ = songImage;
    songSize_ = songSize;
    load();
    playWholeSongFrom(startMs, withAudio);
}

void Music::scanFrom(int64_t fromMs) {
    player_->stop();
    AudioOut::close();
    audioOpen_ = false;
    player_->takeNoteEvents();

    player_->seek(static_cast<int32_t>(fromMs));
    // Every event of the song goes to the synthesizer without rendering, and
    // every note is captured with its time.
    while (player_->loaded() && player_->state() == PlayState::Playing) player_->processTick();
    player_->stop();
    scannedNotes_ = player_->takeNoteEvents();
    rebuildTables();
}

void Music::startSound(int64_t startMs, bool withAudio) {
    if (withAudio) {
        audioOpen_ = AudioOut::open(liveCallback_, liveContext_ ? liveContext_ : player_.get());
        if (!audioOpen_) std::fputs("velmora: no audio device; playing without sound\n", stderr);
    }
    // Rewinds and re-initialises the synthesizer (dropping what the pre-scan
    // left in it) and sets the player Playing: the feeder's next render call
    // starts the music. Under the stream lock, so that the frames handed to the
    // device before it are known: the song's first frame is the next one.
    if (audioOpen_) AudioOut::lock();
    player_->seek(static_cast<int32_t>(startMs));
    const int64_t songStartFrames = audioOpen_ ? AudioOut::framesHandedLocked() : 0;
    if (audioOpen_) AudioOut::unlock();
    startTimeNs_ = clock_() - startMs * 1'000'000;

    HeardSongClock::PositionFunction device;
    int64_t latencyFrames = 0;
    if (audioOpen_ && AudioOut::positionIsHeard()) {
        latencyFrames = AudioOut::latencyFrames();
        device = [songStartFrames, latencyFrames]() -> std::optional<DevicePosition> {
            const auto position = AudioOut::position();
            if (!position) return std::nullopt;
            return DevicePosition{position->framesHanded - songStartFrames - latencyFrames,
                                  position->atNs, position->framesAhead};
        };
    }
    heardLatencyNs_ = Clock::toNanoseconds(latencyFrames, kSampleRate);
    heard_.start(startMs, std::move(device), latencyFrames);
}

void Music::update() {
    advanceTo(heard_.songMs());
}

void Music::advanceTo(int64_t songMs) {
    for (auto& [ch, table] : channels_) table.update(songMs);
}

ChannelNotes& Music::channel(int32_t ch) {
    return channels_[ch];
}

void Music::renderCallback(void* context, float* frames, int32_t frameCount) {
    static_cast<SongPlayer*>(context)->render(frames, static_cast<uint32_t>(frameCount));
}

void Music::liveRenderCallback(void* context, float* frames, int32_t frameCount) {
    SongPlayer& player = *static_cast<SongPlayer*>(context);
    const uint64_t firstSongFrame = player.framePosition();
    player.render(frames, static_cast<uint32_t>(frameCount));
    // The show ends on a fade with the picture, not on a cut.
    applyEndFade(frames, static_cast<uint32_t>(frameCount), firstSongFrame);
}

void Music::rebuildTables() {
    channels_.clear();
    buildChannelTables(scannedNotes_, channels_);
}

void Music::seekSound(int64_t ms) {
    if (audioOpen_) AudioOut::lock();
    player_->seek(static_cast<int32_t>(ms));
    if (audioOpen_) AudioOut::unlock();
}

void Music::pauseSound() {
    if (audioOpen_) AudioOut::lock();
    player_->stop();
    if (audioOpen_) AudioOut::unlock();
}

}  // namespace velmora
