// The soundtrack and its link to the picture: owns the song player, starts the
// music, and keeps one note-time table per channel, built by a silent run
// through the whole song and then advanced to the song time the listener hears.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "music/channel_notes.h"
#include "music/heard_song_clock.h"
#include "music/live_sound.h"
#include "music/song_player.h"
#include "platform/audio_out.h"

namespace velmora {

class Music {
public:
    // A clock reading in signed 64-bit nanoseconds.
    using ClockFunction = std::function<int64_t()>;

    static constexpr uint32_t kSampleRate = 44100;

    // Plays the song image of size bytes (which must outlive the object). The
    // clock defaults to Clock::now; tests pass their own.
    Music(const uint8_t* songImage, size_t songSize, ClockFunction clock = nullptr);
    // Closes the audio output before the player goes, so no render call can
    // reach a destroyed player.
    ~Music();
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;

    // Loads the song (milliseconds as the player's unit) and plays it from 0.
    // withAudio = false skips the audio output: the offline modes render the
    // player themselves.
    void start(bool withAudio = true);
    // The loading half of start: the player's unit set to milliseconds and the
    // song parsed. A song that fails its checks leaves the player unloaded: it
    // plays as silence and every table stays empty.
    void load();
    // The silent pre-scan from startMs, the note tables, the audio output, and
    // the player set Playing from startMs.
    void play(int64_t startMs, bool withAudio = true);
    // The authoring mode's start: the pre-scan runs through the whole song, so
    // that rebuildTables can set the tables to any song time, and the sound
    // plays from startMs.
    void playWholeSongFrom(int64_t startMs, bool withAudio = true);
    // The pre-scan through the whole song alone, the sound not started: the
    // tables can then be set to any song time (rebuildTables and a grid).
    void scanWholeSong() { scanFrom(0); }
    // Opens the audio output (withAudio) and starts the player at startMs; the
    // heard song clock starts there on the same clock reading.
    void startSound(int64_t startMs, bool withAudio = true);
    // Takes another song image (which must outlive the object, and the old
    // one until the next frame's collectRetired): a new player loads it and
    // runs the whole-song pre-scan and the seek to startMs off the audio
    // thread, stopped unless play, with the loop's start state saved anew;
    // the feeder takes it at its next callback, the device staying open.
    void changeSong(const uint8_t* songImage, size_t songSize, int64_t startMs, bool play = true);
    // Song time [startMs, endMs) plays over and over: the state at startMs is
    // saved here, off the audio thread, and the feeder copies it back at the
    // frame of endMs (the frame a seek to startMs lands on).
    void setLoop(int64_t startMs, int64_t endMs);
    void clearLoop();
    // Frees the players and loop states the feeder has left behind; call it
    // once a frame or so.
    void collectRetired() { live_.collect(); }
    // What the feeder plays (AudioOut's context while the device is open).
    LiveSound& liveSound() { return live_; }
    const LiveSound& liveSound() const { return live_; }
    // A player set up as the show's: milliseconds as its unit, meters off.
    static std::unique_ptr<SongPlayer> newPlayer();
    // Moves the player to song time ms and plays it (under the stream lock when
    // the device is open: the feeder's next frame is the first one of ms).
    // Does nothing to the tables.
    void seekSound(int64_t ms);
    // Stops the player where it stands: the feeder renders silence.
    void pauseSound();
    // The tables afresh from the latest pre-scan, nothing consumed yet.
    void rebuildTables();
    // Advances every table to the song time heard now: the audio device's
    // position less its latency, carried forward by the clock between its
    // callbacks; the plain clock when no device plays to a listener.
    void update();
    // The song time heard now, in nanoseconds from song time 0 and without the
    // offset: what the live show's scenes follow, so that a sound that starves
    // holds the picture with it.
    int64_t heardSongNs() { return heard_.heardNs(); }
    // Moves the picture's song time later (positive) or earlier against the sound.
    void setAvOffsetMs(int64_t offsetMs) {
        avOffsetMs_ = offsetMs;
        heard_.setOffsetMs(offsetMs);
    }
    int64_t avOffsetMs() const { return avOffsetMs_; }
    // Advances every table to songMs (what update does with the clock's time).
    void advanceTo(int64_t songMs);

    // The table of channel ch; a channel without notes gets an empty table.
    ChannelNotes& channel(int32_t ch);
    const ChannelTables& channels() const { return channels_; }

    // The audio render callback: context is the SongPlayer. Renders the song as
    // it is (the offline soundtrack uses it).
    static void renderCallback(void* context, float* frames, int32_t frameCount);
    // The live output's callback: the song with the end-of-show fade applied.
    static void liveRenderCallback(void* context, float* frames, int32_t frameCount);

    SongPlayer& player() { return *player_; }
    bool audioOpen() const { return audioOpen_; }
    int64_t startTimeNs() const { return startTimeNs_; }
    // The clock reading at which the listener hears song time 0 as the latest
    // start sees it: startTimeNs delayed by the device latency SDL reports.
    int64_t heardZeroNs() const { return startTimeNs_ + heardLatencyNs_; }

private:
    // The silent pre-scan from fromMs: every event of the song goes to the
    // synthesizer without rendering, and every note is captured with its time.
    void scanFrom(int64_t fromMs);
    // The state a seek to ms leaves the player in, from a player of its own.
    std::unique_ptr<SongPlayer::State> stateAt(int64_t ms) const;
    // A stage for player with the loop (if any) saved for the current song.
    std::unique_ptr<LiveSound::Stage> stageFor(SongPlayer& player) const;

    ChannelTables channels_;
    std::vector<NoteEvent> scannedNotes_;  // the latest pre-scan's notes
    const uint8_t* songImage_;
    size_t songSize_;
    std::unique_ptr<SongPlayer> player_;
    int64_t startTimeNs_ = 0;
    int64_t heardLatencyNs_ = 0;
    int64_t avOffsetMs_ = 0;
    ClockFunction clock_;
    HeardSongClock heard_;
    bool audioOpen_ = false;
    std::optional<std::pair<int64_t, int64_t>> loopMs_;  // the loop's start and end
    LiveSound live_;                                     // after the player, so it goes before it
};

}  // namespace velmora
