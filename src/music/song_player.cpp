// Song player: event streams to synthesizer messages at exact output frames,
// with the note capture that feeds the picture's sync.
#include "music/song_player.h"

#include <algorithm>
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
    numerator_ = 4;
    denominator_ = 4;
    bar_ = beat_ = tickInBeat_ = 0;
    remainderAcc_ = 0;
    if (sampleRate_ != 0) {
        synth_->init(layout_.bank, sampleRate_);
        synth_->setGlobals(layout_.globals);
        synth_->speech().setTexts(layout_.texts);
    }
}

// ---- Event ticks ----

void SongPlayer::advancePosition(uint32_t tick) {
    // Division instead of the one-beat-at-a-time loop: same result, bounded time.
    const uint64_t ticks = uint64_t{tickInBeat_} + (tick - currentTick_);
    const uint64_t beats = beat_ + ticks / layout_.ticksPerQuarter;
    tickInBeat_ = static_cast<uint32_t>(ticks % layout_.ticksPerQuarter);
    const uint32_t beatsPerBar = numerator_ * 4 / denominator_;
    bar_ += static_cast<uint32_t>(beats / beatsPerBar);
    beat_ = static_cast<uint32_t>(beats % beatsPerBar);
}

void SongPlayer::applyTempo(uint32_t tick) {
    const StreamRef& tempo = layout_.tempo;
    if (tempoIndex_ < tempo.count && tick == nextTempoTick_) {
        tickRate_ = (sampleRate_ / 100) * layout_.tempoMicros(tempoIndex_);
        numerator_ = layout_.tempoNumerator(tempoIndex_);
        denominator_ = layout_.tempoDenominator(tempoIndex_);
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
    // The time signature in force before this tick's tempo record counts the bars.
    advancePosition(tick);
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
    // The key assumes 128 ticks per beat, as the show's song has.
    const uint32_t key = bar_ * 32 + (beat_ * 128 + tickInBeat_) / 16;
    const auto found = gridTimeMs_.find(static_cast<int32_t>(key));
    const int64_t timeMs = found != gridTimeMs_.end() ? found->second : 0;
    std::lock_guard<std::mutex> lock(captureLock_);
    capturedEvents_.push_back(NoteEvent{channel, note, velocity, timeMs});
}

uint32_t SongPlayer::framesToNextEvent() {
    const uint64_t divisor = layout_.tickDivisor;
    const uint64_t product = uint64_t{nextEventTick_ - currentTick_} * tickRate_;
    uint64_t frames = product / divisor;
    uint64_t remainder = remainderAcc_ + product % divisor;
    if (remainder >= divisor) {
        remainder -= divisor;
        frames += 1;
    }
    remainderAcc_ = static_cast<uint32_t>(remainder);
    // Only a corrupt tempo map gives an interval beyond 2^32 frames (27 hours).
    return static_cast<uint32_t>(std::min<uint64_t>(frames, kNoTick));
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
    buildGrid();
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

void SongPlayer::buildGrid() {
    const SongLayout& song = layout_;
    const uint32_t total = gridPointCount(song);
    gridTimeMs_.reserve(total);
    uint32_t micros = kDefaultMicrosPerQuarter;
    uint32_t stepsPerBar = 32;
    uint32_t bar = 0;
    uint32_t step = 0;
    double timeMs = 0.0;
    uint32_t record = 0;
    uint32_t recordTick = song.tempo.count > 0 ? song.tempo.delta(0) : 0;
    for (uint32_t i = 0; i < total; ++i) {
        if (record < song.tempo.count && uint64_t{song.ticksPerQuarter} * i / 8 >= recordTick) {
            stepsPerBar =
                uint32_t{song.tempoNumerator(record)} * 32 / song.tempoDenominator(record);
            micros = song.tempoMicros(record);
            ++record;
            if (record < song.tempo.count) recordTick += song.tempo.delta(record);
        }
        gridTimeMs_[static_cast<int32_t>(bar * 32 + step)] = static_cast<int32_t>(timeMs);
        timeMs += static_cast<uint32_t>(unitsPerSecond_) * micros / 8000000.0;
        ++step;
        if (step == stepsPerBar) {
            step = 0;
            ++bar;
        }
    }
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
    std::lock_guard<std::mutex> lock(captureLock_);
    events.swap(capturedEvents_);
    return events;
}

}  // namespace velmora
