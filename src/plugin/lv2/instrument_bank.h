// The instrument's bank: a song's patches, globals and speech texts, read from a
// song file (source text or image) or from bytes a host saved, and the file facts
// that tell when the file changed on disk.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "song/song_image.h"

namespace velmora {

// What the file system said about a bank file when it was read: a change in
// either means the file was written again.
struct FileStamp {
    bool exists = false;
    int64_t size = 0;
    int64_t modifiedNs = 0;

    bool operator==(const FileStamp&) const = default;
};

FileStamp fileStamp(const std::string& path);

// Immutable once made: the audio thread plays from it while the worker may read
// its path and stamp, and only the worker frees it.
struct InstrumentBank {
    std::string path;                // the file it came from; empty for the built-in bank
    std::vector<uint8_t> fileBytes;  // the bytes as read, which a host's saved state keeps
    std::vector<uint8_t> image;      // the compiled song image the layout points into
    SongLayout layout;
    uint32_t programCount = 0;  // programs 0 .. programCount-1 are in the bank
    FileStamp stamp;            // the file's facts when it was read
};

// A bank from a song's bytes (image or source text); path names it in messages
// and is kept as its file. Null, and why in error, when the bytes are no song.
std::unique_ptr<InstrumentBank> bankFromBytes(std::vector<uint8_t> bytes, const std::string& path,
                                              std::string& error);

// Reads the song file at path; its stamp is taken before the bytes are read, so
// a write during the read shows as a change at the next check.
std::unique_ptr<InstrumentBank> readBankFile(const std::string& path, std::string& error);

// The bank compiled into the plugin: examples/sequencer_bank.song's.
std::unique_ptr<InstrumentBank> builtInBank();

}  // namespace velmora
