// Music: start-up of the soundtrack, the silent pre-scan and the clock-driven
// note-time tables.
#include "music/music.h"

#include <cstdio>

#include "music/end_fade.h"
#include "music/song_player.h"
#include "platform/audio_out.h"
#include "platform/clock.h"

namespace velmora {

Music::Music(const uint8_t* songImage, size_t songSize, ClockFunction clock)
    : songImage_(songImage),
      songSize_(songSize),
      player_(newPlayer()),
      clock_(clock ? std::move(clock) : ClockFunction(&Clock::now)),
      heard_(clock_, static_cast<int32_t>(kSampleRate)),
      live_(*player_) {}

Music::~Music() {
    AudioOut::close();
    player_->unload();
    player_.reset();
}

void Music::start(bool withAudio) {
    load();
    play(0, withAudio);
}

std::unique_ptr<SongPlayer> Music::newPlayer() {
    auto player = std::make_unique<SongPlayer>();
    player->setUnitsPerSecond(1000);
    // Nothing in the show reads the synthesizer's level meters.
    player->setSynthMeters(false);
    return player;
}

void Music::load() {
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

namespace {

// Every event from fromMs goes to the synthesizer without rendering, and every
// note is captured with its time; the player is left stopped.
std::vector<NoteEvent> scanNotes(SongPlayer& player, int64_t fromMs) {
    const bool capturing = player.noteCapture();
    player.setNoteCapture(true);
    player.takeNoteEvents();
    player.seek(static_cast<int32_t>(fromMs));
    while (player.loaded() && player.state() == PlayState::Playing) player.processTick();
    player.stop();
    player.setNoteCapture(capturing);
    return player.takeNoteEvents();
}

}  // namespace

void Music::changeSong(const uint8_t* songImage, size_t songSize, int64_t startMs, bool play) {
    // Everything but the handover happens here, on the main thread, while the
    // feeder goes on with the old song.
    std::unique_ptr<SongPlayer> next = newPlayer();
    next->load(songImage, songSize, kSampleRate);
    scannedNotes_ = scanNotes(*next, 0);
    rebuildTables();
    next->seek(static_cast<int32_t>(startMs));
    if (!play) next->stop();
    songImage_ = songImage;
    songSize_ = songSize;
    std::unique_ptr<LiveSound::Stage> stage = stageFor(*next);
    std::unique_ptr<SongPlayer> previous = std::move(player_);
    player_ = std::move(next);
    live_.publish(std::move(stage), std::move(previous));
    // The song's time restarts at startMs with the next callback; the
    // authoring mode that reloads songs keeps its own time.
    startTimeNs_ = clock_() - startMs * 1'000'000;
    heardLatencyNs_ = 0;
    heard_.start(startMs, nullptr, 0);
}

void Music::setLoop(int64_t startMs, int64_t endMs) {
    loopMs_.reset();
    if (endMs > startMs) loopMs_.emplace(startMs, endMs);
    live_.publish(stageFor(*player_));
}

void Music::clearLoop() {
    loopMs_.reset();
    live_.publish(stageFor(*player_));
}

std::unique_ptr<SongPlayer::State> Music::stateAt(int64_t ms) const {
    std::unique_ptr<SongPlayer> scratch = newPlayer();
    auto state = std::make_unique<SongPlayer::State>();
    if (scratch->load(songImage_, songSize_, kSampleRate)) {
        scratch->seek(static_cast<int32_t>(ms));
    }
    scratch->saveState(*state);
    return state;
}

std::unique_ptr<LiveSound::Stage> Music::stageFor(SongPlayer& player) const {
    auto stage = std::make_unique<LiveSound::Stage>();
    stage->player = &player;
    if (loopMs_) {
        stage->loopStart = stateAt(loopMs_->first);
        // The player's own conversion from its unit (ms) to frames, as its seek uses.
        stage->loopEndFrame = static_cast<uint64_t>(loopMs_->second) * kSampleRate / 1000;
    }
    return stage;
}

void Music::scanFrom(int64_t fromMs) {
    player_->stop();
    AudioOut::close();
    audioOpen_ = false;
    live_.collect();
    scannedNotes_ = scanNotes(*player_, fromMs);
    rebuildTables();
}

void Music::startSound(int64_t startMs, bool withAudio) {
    if (withAudio) {
        audioOpen_ = AudioOut::open(&LiveSound::renderCallback, &live_);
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
