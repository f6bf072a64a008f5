// TransportMusic: the transport's moves to the sound and the note tables.
#include "app/dev/transport_music.h"

#include <algorithm>

#include "music/music.h"
#include "sync/frame_grid.h"

namespace velmora {

TransportMusic::TransportMusic(Transport& transport, Music& music, int64_t syncDelayMs)
    : transport_(transport),
      music_(music),
      syncDelayMs_(syncDelayMs),
      seenSeeks_(transport.seeks()),
      seenWraps_(transport.wraps()) {}

int64_t TransportMusic::tableMs(int64_t showMs) const {
    return std::max<int64_t>(showMs - syncDelayMs_, 0);
}

void TransportMusic::setTables(int64_t showMs) {
    // Stepped from the song's start along a frame grid, as --frame does, so the
    // music-driven moments (a flash a beat ago, the hits counted so far) are
    // the ones a show playing up to here would show; one big step would take
    // every event since the last frame as hit right now.
    const int64_t songMs = tableMs(showMs);
    stepTablesTo(music_, static_cast<double>(songMs) / 1000.0, kTableFps);
    tablesMs_ = songMs;
    ++tableRebuilds_;
}

void TransportMusic::setLoop(const std::optional<Transport::Loop>& loop) {
    seenLoop_ = loop;
    if (loop) {
        music_.setLoop(loop->startMs, loop->endMs);
    } else {
        music_.clearLoop();
    }
}

void TransportMusic::beforeDraw(int64_t showMs) {
    const bool seeked = transport_.seeks() != seenSeeks_;
    const bool wrapped = transport_.wraps() != seenWraps_;
    const bool loopChanged = transport_.loop() != seenLoop_;
    seenSeeks_ = transport_.seeks();
    seenWraps_ = transport_.wraps();

    if (loopChanged) setLoop(transport_.loop());
    if (transport_.paused()) {
        if (!soundPaused_) music_.pauseSound();
        soundPaused_ = true;
    } else if (soundPaused_ || seeked || (loopChanged && seenLoop_)) {
        // A new loop starts the sound again at its start, so that sound and
        // picture go round it together from the first time on.
        music_.seekSound(showMs + soundLeadMs_);
        soundPaused_ = false;
    }
    if (seeked || wrapped || tableMs(showMs) < tablesMs_) setTables(showMs);
}

void TransportMusic::afterDraw(int64_t showMs) {
    tablesMs_ = tableMs(showMs);
    music_.advanceTo(tablesMs_);
}

void TransportMusic::changeSong(const uint8_t* songImage, size_t songSize, int64_t showMs) {
    // The music keeps the loop and saves its start anew for the new song.
    music_.changeSong(songImage, songSize, showMs + soundLeadMs_, !transport_.paused());
    soundPaused_ = transport_.paused();
    setTables(showMs);
}

}  // namespace velmora
