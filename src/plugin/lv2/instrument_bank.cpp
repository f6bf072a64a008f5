// Bank loading for the instrument: the song reader and compiler, off the audio thread.
#include "plugin/lv2/instrument_bank.h"

#include <cstring>
#include <utility>

#include "formats/song_file.h"
#include "formats/song_source.h"
#include "song/song_image.h"
#include "platform/file_info.h"

namespace velmora {

extern const char kSequencerBankSource[];

namespace {

// The image is checked, so the first patch offset gives the table's length.
uint32_t programCountOf(const SongLayout& layout) {
    return readU32(layout.bank) / 4;
}

std::unique_ptr<InstrumentBank> bankFromImage(std::vector<uint8_t> fileBytes,
                                              std::vector<uint8_t> image, const std::string& path,
                                              std::string& error) {
    auto bank = std::make_unique<InstrumentBank>();
    bank->path = path;
    bank->fileBytes = std::move(fileBytes);
    bank->image = std::move(image);
    if (!readSongImage(bank->image.data(), bank->image.size(), bank->layout, &error)) {
        error = path + ": " + error;
        return nullptr;
    }
    bank->programCount = programCountOf(bank->layout);
    return bank;
}

}  // namespace

FileStamp fileStamp(const std::string& path) {
    const FileInfo info = fileInfo(path);
    if (!info.exists) return FileStamp{};
    return FileStamp{true, info.size, info.modifiedNs};
}

std::unique_ptr<InstrumentBank> bankFromBytes(std::vector<uint8_t> bytes, const std::string& path,
                                              std::string& error) {
    auto image = songFromFileBytes(bytes, path, error);
    if (!image) return nullptr;
    return bankFromImage(std::move(bytes), std::move(*image), path, error);
}

std::unique_ptr<InstrumentBank> readBankFile(const std::string& path, std::string& error) {
    const FileStamp stamp = fileStamp(path);
    auto bytes = readSongFileBytes(path, "song file", error);
    if (!bytes) return nullptr;
    auto bank = bankFromBytes(std::move(*bytes), path, error);
    if (bank) bank->stamp = stamp;
    return bank;
}

std::unique_ptr<InstrumentBank> builtInBank() {
    const size_t length = std::strlen(kSequencerBankSource);
    std::vector<uint8_t> text(kSequencerBankSource, kSequencerBankSource + length);
    std::vector<uint8_t> image;
    std::string error;
    // The source is part of the build: a song that does not compile fails the
    // plugin's tests, never a host.
    if (!compileSongSource(kSequencerBankSource, "sequencer_bank.song", image, &error)) {
        return nullptr;
    }
    auto bank = bankFromImage(std::move(text), std::move(image), "", error);
    return bank;
}

}  // namespace velmora
