// --events and --export-song: the song's note events as CSV, and the song image
// written to a file.
#include "app/songs/song_modes.h"

#include <cinttypes>
#include <memory>

#include "app/cli/modes.h"
#include "app/songs/song_choice.h"
#include "platform/exit_status.h"
#include "platform/output_file.h"

namespace velmora {

// Creates the player with 1000 units per second and note capture on, so each captured event's
// timeMs is in milliseconds; the 44100 passed to load is the sample rate.
std::vector<NoteEvent> silentNoteEvents(const std::vector<uint8_t>& image, std::string* error) {
    auto player = std::make_unique<SongPlayer>();
    player->setUnitsPerSecond(1000);
    player->setNoteCapture(true);
    if (!player->load(image.data(), image.size(), 44100, error)) return {};
    // Starts from time 0 and ticks the player by hand until it stops playing or unloads, so no
    // audio device is involved and the loop runs as fast as the CPU allows.
    player->seek(0);
    while (player->loaded() && player->state() == PlayState::Playing) player->processTick();
    player->stop();
    return player->takeNoteEvents();
}

void writeNoteEventsCsv(const std::vector<NoteEvent>& events, std::FILE* out) {
    std::fputs("channel,note,velocity,time_ms\n", out);
    for (const NoteEvent& e : events) {
        // PRId64 matches the 64-bit timeMs on every platform, where %ld or %lld would not.
        std::fprintf(out, "%d,%d,%d,%" PRId64 "\n", e.channel, e.note, e.velocity, e.timeMs);
    }
}

int runEvents(const Options& options) {
    std::string error;
    const auto image = chooseSong(options, error);
    if (!image) {
        std::fprintf(stderr, "velmora: %s\n", error.c_str());
        return 2;
    }
    const std::vector<NoteEvent> events = silentNoteEvents(*image, &error);
    // The check is on error, not on events being empty: a song that loads but sends no notes
    // yields only the header line and exit 0.
    if (!error.empty()) {
        std::fprintf(stderr, "velmora: %s\n", error.c_str());
        return 2;
    }
    writeNoteEventsCsv(events, stdout);
    return finishStandardOutput("velmora", 0);
}

int runExportSong(const Options& options) {
    std::string error;
    const auto image = chooseSong(options, error);
    if (!image) {
        std::fprintf(stderr, "velmora: %s\n", error.c_str());
        return 2;
    }
    // Requires options.exportSongPath to hold a value; the image is written byte for byte as
    // chooseSong returned it.
    if (!writeFileUnlessStopped("velmora", "export", *options.exportSongPath, image->data(),
                                image->size(), &error)) {
        std::fprintf(stderr, "velmora: %s\n", error.c_str());
        return 2;
    }
    return 0;
}

}  // namespace velmora
