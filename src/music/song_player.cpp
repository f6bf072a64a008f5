// Song player: event streams to synthesizer messages at exact output frames,
// with the note capture that feeds the picture's sync and the saved state a
// loop goes back to.
#include "music/song_player.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <utility>

namespace velmora {

static_assert(sizeof(Synth) <= SongPlayer::kSynthAreaSize, "the synthesizer must fit its area");
static_assert(alignof(Synth) <= 64, "the synth area is 64-byte aligned");

namespace {

constexpr uint32_t kDefaultMicrosPerQuarter = 500000;
constexpr uint8_t kEndOfMessages = 0xFD;

// If the stream's next record falls on tick: adds its value deltas to the running
// bytes, moves the cursor on and returns true.
template <typename Cursor>
bool takeRecord(const StreamRef& stream, Cursor& cursor, uint32_t tick, int valueBytes) {
    if (cursor.index >= stream.count || cursor.tick != tick) return false;
    for (int j = 0; j < valueBytes; ++j) {
        cursor.running[j] =
            static_cast<uint8_t>(cursor.running[j] + stream.byte(3 + j, cursor.index));
    }
    ++cursor.index;
    if (cursor.index < stream.count) cursor.tick = tick + stream.delta(cursor.index);
    return true;
}

// Frames from one event tick to a later one at tickRate (sampleRate/100 x
// microseconds per quarter), the fraction carried in remainderAcc so that no
// frame is lost over any number of intervals.
uint32_t framesForTicks(uint32_t ticks, uint32_t tickRate, uint64_t divisor,
                        uint32_t& remainderAcc) {
    const uint64_t product = uint64_t{ticks} * tickRate;
    uint64_t frames = product / divisor;
    uint64_t remainder = remainderAcc + product % divisor;
    if (remainder >= divisor) {
        remainder -= divisor;
        frames += 1;
    }
    remainderAcc = static_cast<uint32_t>(remainder);
    // Only a corrupt tempo map gives an interval beyond 2^32 frames (27 hours).
    return static_cast<uint32_t>(std::min<uint64_t>(frames, kNoTick));
}

}  // namespace

SongPlayer::SongPlayer() {
    synth_ = new (synthArea_) Synth();
}

SongPlayer::~SongPlayer() {
    synth_->~Synth();
}

bool SongPlayer::parse(const uint8_t* image, size_t size, std::string* error) {
    SongLayout layout;
    if (!readSongImage(image, size, layout, error)) return false;
    layout_ = layout;
    return true;
}

bool SongPlayer::load(const uint8_t* image, size_t size, uint32_t sampleRate, std::string* error) {
    if (loaded()) unload();
    sampleRate_ = sampleRate;
    if (!parse(image, size, error)) return false;
    reset();
    loaded_.store(true, std::memory_order_release);
    return true;
}

void SongPlayer::reset() {
    currentTick_ = 0;
    nextEventTick_ = kNoTick;
    tempoIndex_ = 0;
    nextTempoTick_ = 0;
    if (layout_.tempo.count > 0) {
        nextTempoTick_ = layout_.tempo.delta(0);
        nextEventTick_ = nextTempoTick_;
    }
    for (int c = 0; c < kChannelCount; ++c) {
        ChannelCursors& cursors = cursors_[c];
        cursors = ChannelCursors{};
        const ChannelStreams& streams = layout_.channels[c];
        if (streams.notes.count == 0) continue;
        auto start = [this](const StreamRef& stream, StreamCursor& cursor) {
            if (stream.count == 0) return;
            cursor.tick = stream.delta(0);
            nextEventTick_ = std::min(nextEventTick_, cursor.tick);
        };
        start(streams.notes, cursors.notes);
        start(streams.program, cursors.program);
        start(streams.bend, cursors.bend);
        for (int k = 0; k < kControllerCount; ++k)
            start(streams.controllers[k], cursors.controllers[k]);
    }
    tickRate_ = sampleRate_ * (kDefaultMicrosPerQuarter / 100);
    remainderAcc_ = 0;
    tickFrame_ = 0;
    tickFrameRemainder_ = 0;
    tickSent_ = false;
    if (sampleRate_ != 0) {
        synth_->init(layout_.bank, sampleRate_);
        synth_->setMetersOn(synthMeters_);
        synth_->setGlobals(layout_.globals);
        synth_->speech().setTexts(layout_.texts);
    }
}

// ---- Event ticks ----

void SongPlayer::advanceTickFrame(uint32_t tick) {
    // The first event tick is sent on the song's first frame; each later one
    // the same number of frames after the previous as render waits between them.
    if (tickSent_) {
        tickFrame_ += framesForTicks(tick - currentTick_, tickRate_, layout_.tickDivisor,
                                     tickFrameRemainder_);
    }
    tickSent_ = true;
}

void SongPlayer::applyTempo(uint32_t tick) {
    const StreamRef& tempo = layout_.tempo;
    if (tempoIndex_ < tempo.count && tick == nextTempoTick_) {
        tickRate_ = (sampleRate_ / 100) * layout_.tempoMicros(tempoIndex_);
        ++tempoIndex_;
        if (tempoIndex_ < tempo.count) nextTempoTick_ = tick + tempo.delta(tempoIndex_);
    }
    if (tempoIndex_ < tempo.count) nextEventTick_ = nextTempoTick_;
}

void SongPlayer::noteNextTick(const StreamRef& stream, const StreamCursor& cursor) {
    if (cursor.index < stream.count && cursor.tick < nextEventTick_) nextEventTick_ = cursor.tick;
}

bool SongPlayer::stepStream(const StreamRef& stream, StreamCursor& cursor, uint32_t tick) {
    return takeRecord(stream, cursor, tick, 1);
}

void SongPlayer::processTick() {
    if (state() != PlayState::Playing) return;
    const uint32_t tick = nextEventTick_;
    // At the tempo in force before this tick's tempo record.
    advanceTickFrame(tick);
    nextEventTick_ = kNoTick;
    runningStatus_ = 0;
    currentTick_ = tick;
    messageLength_ = 0;
    applyTempo(tick);

    for (int c = 0; c < kChannelCount; ++c) {
        const ChannelStreams& streams = layout_.channels[c];
        if (streams.notes.count == 0) continue;
        ChannelCursors& cursors = cursors_[c];
        const uint8_t channel = static_cast<uint8_t>(c);

        if (stepStream(streams.program, cursors.program, tick)) {
            writeMessage(0xC0 | channel, cursors.program.running, 1);
        }
        noteNextTick(streams.program, cursors.program);
        for (int k = 0; k < kControllerCount; ++k) {
            StreamCursor& cursor = cursors.controllers[k];
            if (stepStream(streams.controllers[k], cursor, tick)) {
                const uint8_t data[2] = {static_cast<uint8_t>(k + 1), cursor.running[0]};
                writeMessage(0xB0 | channel, data, 2);
            }
            noteNextTick(streams.controllers[k], cursor);
        }
        if (takeRecord(streams.bend, cursors.bend, tick, 2)) {
            writeMessage(0xE0 | channel, cursors.bend.running, 2);
        }
        noteNextTick(streams.bend, cursors.bend);
        // A note stream sends every record on this tick (a note-off and the next
        // note-on often share one).
        while (takeRecord(streams.notes, cursors.notes, tick, 2)) {
            writeMessage(0x90 | channel, cursors.notes.running, 2);
            captureNote(c, cursors.notes.running[0], cursors.notes.running[1]);
        }
        noteNextTick(streams.notes, cursors.notes);
    }

    flushMessages();
    if (nextEventTick_ == kNoTick) state_.store(PlayState::Ended, std::memory_order_release);
}

// Running status holds only inside one buffer. A tick whose messages do not fit
// the buffer goes out as several consecutive buffers on the same frame, each
// starting afresh with its status byte.
void SongPlayer::writeMessage(uint8_t status, const uint8_t* data, int dataBytes) {
    auto needed = [&] { return (status != runningStatus_ ? 1u : 0u) + dataBytes + 1u; };
    if (messageLength_ + needed() > kMessageBufferSize) flushMessages();
    if (status != runningStatus_) {
        messageBuffer_[messageLength_++] = status;
        runningStatus_ = status;
    }
    for (int j = 0; j < dataBytes; ++j) messageBuffer_[messageLength_++] = data[j];
}

void SongPlayer::flushMessages() {
    messageBuffer_[messageLength_++] = kEndOfMessages;
    if (observer_ != nullptr)
        observer_(observerContext_, messageBuffer_, messageLength_, framePosition_);
    synth_->processMessages(messageBuffer_);
    messageLength_ = 0;
    runningStatus_ = 0;
}

void SongPlayer::captureNote(int channel, uint8_t note, uint8_t velocity) {
    if (!captureNotes_) return;
    // The time of the frame the note is sent on, truncated to the player's unit.
    const int64_t timeMs = sampleRate_ == 0 ? 0
                                            : static_cast<int64_t>(tickFrame_) * unitsPerSecond_ /
                                                  static_cast<int64_t>(sampleRate_);
    capturedEvents_.push_back(NoteEvent{channel, note, velocity, timeMs});
}

uint32_t SongPlayer::framesToNextEvent() {
    return framesForTicks(nextEventTick_ - currentTick_, tickRate_, layout_.tickDivisor,
                          remainderAcc_);
}

// ---- Playback control ----

void SongPlayer::render(float* frames, uint32_t frameCount) {
    if (frames == nullptr) return;
    const bool isLoaded = loaded();
    const PlayState playState = state();
    if (isLoaded && playState == PlayState::Playing) {
        uint32_t left = frameCount;
        float* out = frames;
        while (left > 0) {
            const uint32_t n = std::min(left, samplesToNextEvent_);
            if (n > 0) {
                synth_->render(out, n, nullptr, 0);
                out += 2 * size_t{n};
                left -= n;
                samplesToNextEvent_ -= n;
                framePosition_ += n;
            }
            if (samplesToNextEvent_ == 0) {
                processTick();
                samplesToNextEvent_ = state() == PlayState::Playing ? framesToNextEvent() : kNoTick;
            }
        }
    } else if (isLoaded && playState == PlayState::Ended) {
        synth_->render(frames, frameCount, nullptr, 0);
        framePosition_ += frameCount;
    } else {
        std::fill(frames, frames + 2 * size_t{frameCount}, 0.0f);
    }
}

void SongPlayer::seek(int32_t time) {
    // unitsPerSecond 0 would divide by zero below; a player without a time unit
    // cannot seek.
    if (!loaded() || sampleRate_ == 0 || unitsPerSecond_ <= 0) return;
    stop();
    reset();
    loaded_.store(false, std::memory_order_release);
    const int64_t target = int64_t{time} * sampleRate_ / unitsPerSecond_;
    state_.store(PlayState::Playing, std::memory_order_release);
    samplesToNextEvent_ = 0;
    remainderAcc_ = 0;
    framePosition_ = 0;
    if (target != 0) {
        const uint32_t goal = static_cast<uint32_t>(target);
        uint32_t sum = 0;
        uint32_t step = 0;
        do {
            if (state() != PlayState::Playing) break;
            sum += step;
            framePosition_ = sum;
            processTick();
            step = state() == PlayState::Playing ? framesToNextEvent() : kNoTick;
            samplesToNextEvent_ = step;
        } while (sum + step < goal);
        samplesToNextEvent_ = sum + step - goal;
        framePosition_ = goal;
    }
    loaded_.store(true, std::memory_order_release);
}

void SongPlayer::stop() {
    if (loaded()) state_.store(PlayState::Stopped, std::memory_order_release);
}

void SongPlayer::unload() {
    if (!loaded()) return;
    state_.store(PlayState::Stopped, std::memory_order_release);
    loaded_.store(false, std::memory_order_release);
}

std::vector<NoteEvent> SongPlayer::takeNoteEvents() {
    std::vector<NoteEvent> events;
    events.swap(capturedEvents_);
    return events;
}

// ---- Saved state ----

void SongPlayer::saveState(State& out) const {
    out.playState = state();
    out.currentTick = currentTick_;
    out.nextEventTick = nextEventTick_;
    out.tempoIndex = tempoIndex_;
    out.nextTempoTick = nextTempoTick_;
    out.tickRate = tickRate_;
    std::copy(std::begin(cursors_), std::end(cursors_), std::begin(out.cursors));
    out.samplesToNextEvent = samplesToNextEvent_;
    out.remainderAcc = remainderAcc_;
    out.tickFrame = tickFrame_;
    out.tickFrameRemainder = tickFrameRemainder_;
    out.tickSent = tickSent_;
    out.framePosition = framePosition_;
    out.synth.copyStateFrom(*synth_);
}

// Copies only: no allocation, no lock, no message, so the feeder can do it.
void SongPlayer::restoreState(const State& saved) {
    currentTick_ = saved.currentTick;
    nextEventTick_ = saved.nextEventTick;
    tempoIndex_ = saved.tempoIndex;
    nextTempoTick_ = saved.nextTempoTick;
    tickRate_ = saved.tickRate;
    std::copy(std::begin(saved.cursors), std::end(saved.cursors), std::begin(cursors_));
    samplesToNextEvent_ = saved.samplesToNextEvent;
    remainderAcc_ = saved.remainderAcc;
    tickFrame_ = saved.tickFrame;
    tickFrameRemainder_ = saved.tickFrameRemainder;
    tickSent_ = saved.tickSent;
    framePosition_ = saved.framePosition;
    synth_->copyStateFrom(saved.synth);
    state_.store(saved.playState, std::memory_order_release);
}

}  // namespace velmora
