// Keeps the music with the authoring transport: the sound is paused, moved and
// looped with the show time, and after every jump of the show time the note
// tables are set to it as a show playing from the start would have them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "app/dev/transport.h"

namespace velmora {

class Music;

class TransportMusic {
public:
    // Frame rate of the grid the tables are stepped along after a jump.
    static constexpr int32_t kTableFps = 60;

    // The tables stand syncDelayMs behind the show time (--av-offset).
    TransportMusic(Transport& transport, Music& music, int64_t syncDelayMs = 0);

    // Before the frame at show time showMs is drawn: hands what the transport
    // did since the last frame to the sound (pause, resume, seek, loop) and,
    // after a seek or a loop's wrap, rebuilds the tables once for showMs.
    void beforeDraw(int64_t showMs);
    // After that frame: the tables advance to showMs, as the show's loop does.
    void afterDraw(int64_t showMs);
    // A new song image (which must outlive its use: see Music::changeSong)
    // plays from the sound's place for show time showMs, paused or looped as
    // the transport is, and the tables follow it.
    void changeSong(const uint8_t* songImage, size_t songSize, int64_t showMs);

    // Every seek of the sound goes this far ahead of the show time, so that
    // what the device plays after its latency is what the picture shows then.
    void setSoundLeadMs(int64_t leadMs) { soundLeadMs_ = leadMs; }

    // How many times the tables were rebuilt for a jump.
    uint64_t tableRebuilds() const { return tableRebuilds_; }

private:
    void setTables(int64_t showMs);
    // The song time the tables follow at show time showMs.
    int64_t tableMs(int64_t showMs) const;
    void setLoop(const std::optional<Transport::Loop>& loop);

    Transport& transport_;
    Music& music_;
    int64_t syncDelayMs_;
    int64_t soundLeadMs_ = 0;
    bool soundPaused_ = false;
    uint64_t seenSeeks_ = 0;
    uint64_t seenWraps_ = 0;
    std::optional<Transport::Loop> seenLoop_;
    int64_t tablesMs_ = 0;  // song time the tables stand at
    uint64_t tableRebuilds_ = 0;
};

}  // namespace velmora
