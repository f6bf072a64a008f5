// The song player: the sequencer that walks a song image's event streams, hands
// each event tick's messages to the synthesizer at the exact output frame, and,
// when asked, records every note it sends with its time for the picture's sync.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "song/song_image.h"
#include "synth/synth.h"

namespace velmora {

enum class PlayState : uint32_t { Stopped = 0, Ended = 1, Playing = 2 };

// One note message the player sent (note-offs, velocity 0, included).
struct NoteEvent {
    int32_t channel;
    int32_t note;
    int32_t velocity;
    int64_t timeMs;  // the exact time of its frame, truncated to the player's unit

    bool operator==(const NoteEvent&) const = default;
};

// The player holds the synthesizer's whole state (3 MiB) inline, so create it on
// the heap (std::make_unique<SongPlayer>()) and never move it. The image given to
// load or parse must outlive the player's use of it.
class SongPlayer {
public:
    static constexpr size_t kSynthAreaSize = 3u * 1024u * 1024u;
    static constexpr size_t kMessageBufferSize = 4096;

    // Sees every message buffer as it goes to the synthesizer, with the output
    // frame (counted from the last seek) at which it is sent. For tools and tests.
    using MessageObserver = void (*)(void* context, const uint8_t* messages, size_t length,
                                     uint64_t frame);

    SongPlayer();
    ~SongPlayer();
    SongPlayer(const SongPlayer&) = delete;
    SongPlayer& operator=(const SongPlayer&) = delete;

    // Reads and checks the image into the layout; false (and a message naming the
    // byte) for an image that is not a valid song. Does not rewind.
    bool parse(const uint8_t* image, size_t size, std::string* error = nullptr);
    // Unloads, parses, and on success rewinds and marks the player loaded.
    bool load(const uint8_t* image, size_t size, uint32_t sampleRate, std::string* error = nullptr);
    // Rewinds every cursor and re-initialises the synthesizer.
    void reset();
    // Rewinds, fast-forwards to the frame of time (in the player's unit, the
    // frame truncated) and leaves the player Playing.
    void seek(int32_t time);
    // Sends the events of the next event tick in one message buffer (several
    // consecutive buffers on the same frame if they overflow its 4096 bytes).
    void processTick();
    void stop();
    void unload();
    // Fills frameCount interleaved stereo frames, sending events on their frames.
    void render(float* frames, uint32_t frameCount);
    // Moves the captured note events out, leaving the list empty. Call it on
    // the thread that renders.
    std::vector<NoteEvent> takeNoteEvents();
    // Whether the notes sent are recorded for takeNoteEvents (off at first): on
    // only where something reads them (the silent pre-scan, --events, an offline
    // render that releases the notes still held at its end), so that a live
    // output neither locks nor grows a list on the feeder.
    void setNoteCapture(bool on) { captureNotes_ = on; }
    bool noteCapture() const { return captureNotes_; }

    // Where the player stands and the synthesizer's whole state, as one plain
    // record: saved once (off the audio thread), it can be put back any number
    // of times at the cost of a copy, with the sound a seek to the same place
    // gives. Only for a player of the same song image, rate and settings.
    struct State;
    void saveState(State& out) const;
    void restoreState(const State& saved);

    PlayState state() const { return state_.load(std::memory_order_acquire); }
    bool loaded() const { return loaded_.load(std::memory_order_acquire); }
    void setUnitsPerSecond(int32_t units) { unitsPerSecond_ = units; }
    int32_t unitsPerSecond() const { return unitsPerSecond_; }
    // Whether the synthesizer keeps its level meters (on unless turned off);
    // kept across loads and seeks.
    void setSynthMeters(bool on) { synthMeters_ = on; }
    uint32_t sampleRate() const { return sampleRate_; }
    const SongLayout& layout() const { return layout_; }
    uint32_t currentTick() const { return currentTick_; }
    uint32_t nextEventTick() const { return nextEventTick_; }
    uint32_t tickRate() const { return tickRate_; }
    uint32_t samplesToNextEvent() const { return samplesToNextEvent_; }
    // The song frame of the next frame render writes: the seek's frame plus the
    // frames rendered since. Read it on the thread that renders.
    uint64_t framePosition() const { return framePosition_; }
    // The song frame of the latest event tick sent (its notes' time): counted
    // by the same arithmetic as render, however the ticks were sent.
    uint64_t tickFrame() const { return tickFrame_; }
    Synth& synth() { return *synth_; }
    void setMessageObserver(MessageObserver observer, void* context) {
        observer_ = observer;
        observerContext_ = context;
    }

private:
    struct StreamCursor {
        uint32_t index = 0;
        uint32_t tick = 0;
        uint8_t running[2] = {};  // running value bytes (note/velocity, low/high, ...)
    };
    struct ChannelCursors {
        StreamCursor notes;
        StreamCursor program;
        StreamCursor bend;
        StreamCursor controllers[kControllerCount];
    };

    // Frames until nextEventTick, carrying the fraction in remainderAcc.
    uint32_t framesToNextEvent();
    // Moves tickFrame_ from the previous event tick to tick.
    void advanceTickFrame(uint32_t tick);
    void applyTempo(uint32_t tick);
    // Sends the stream's record due at tick (if any) and moves its cursor on.
    bool stepStream(const StreamRef& stream, StreamCursor& cursor, uint32_t tick);
    void noteNextTick(const StreamRef& stream, const StreamCursor& cursor);
    void writeMessage(uint8_t status, const uint8_t* data, int dataBytes);
    void flushMessages();
    void captureNote(int channel, uint8_t note, uint8_t velocity);

    std::atomic<PlayState> state_{PlayState::Stopped};
    uint32_t currentTick_ = 0;
    uint32_t nextEventTick_ = 0;
    uint32_t tempoIndex_ = 0;
    uint32_t nextTempoTick_ = 0;
    uint32_t tickRate_ = 0;
    ChannelCursors cursors_[kChannelCount];
    uint32_t samplesToNextEvent_ = 0;
    uint32_t remainderAcc_ = 0;
    uint64_t tickFrame_ = 0;           // song frame of the latest event tick sent
    uint32_t tickFrameRemainder_ = 0;  // its carried fraction, as remainderAcc_
    bool tickSent_ = false;            // an event tick was sent since the reset
    bool captureNotes_ = false;
    std::vector<NoteEvent> capturedEvents_;
    alignas(64) unsigned char synthArea_[kSynthAreaSize];
    Synth* synth_ = nullptr;
    int32_t unitsPerSecond_ = 0;
    bool synthMeters_ = true;
    std::atomic<bool> loaded_{false};
    SongLayout layout_;
    uint32_t sampleRate_ = 0;
    uint8_t messageBuffer_[kMessageBufferSize] = {};
    size_t messageLength_ = 0;
    uint8_t runningStatus_ = 0;   // last status written into the current buffer; 0 = none
    uint64_t framePosition_ = 0;  // output frames since the last seek
    MessageObserver observer_ = nullptr;
    void* observerContext_ = nullptr;
};

struct SongPlayer::State {
    PlayState playState;
    uint32_t currentTick;
    uint32_t nextEventTick;
    uint32_t tempoIndex;
    uint32_t nextTempoTick;
    uint32_t tickRate;
    ChannelCursors cursors[kChannelCount];
    uint32_t samplesToNextEvent;
    uint32_t remainderAcc;
    uint64_t tickFrame;
    uint32_t tickFrameRemainder;
    bool tickSent;
    uint64_t framePosition;
    Synth synth;  // its delay lines are relinked to the player's own on restore
};

}  // namespace velmora
