// Input files, written once for every OS: one checked handle from open to the
// last byte, so that what was checked is what is read.
#include "platform/input_file.h"

#include "platform/input_file_calls.h"

namespace velmora {

namespace {

// Closes the file however reading ends.
class OpenInput {
public:
    // Takes the handle as it comes, kNoInput included, and never closes kNoInput, so it can wrap
    // the result of openInput before that result is checked.
    explicit OpenInput(files::InputHandle file) : file_(file) {}
    ~OpenInput() {
        if (file_ != files::kNoInput) files::closeInput(file_);
    }
    OpenInput(const OpenInput&) = delete;
    OpenInput& operator=(const OpenInput&) = delete;
    files::InputHandle get() const { return file_; }

private:
    files::InputHandle file_;
};

}  // namespace

std::optional<std::vector<uint8_t>> readInputFile(const std::string& path, uint64_t maxBytes,
                                                  const char* kind, std::string& error) {
    std::string why;
    bool missing = false;
    const OpenInput file(files::openInput(path, &missing, &why));
    if (file.get() == files::kNoInput) {
        error = path + ": cannot be opened: " + why;
        return std::nullopt;
    }
    files::InputKind type = files::InputKind::kOther;
    uint64_t size = 0;
    if (!files::inputFacts(file.get(), &type, &size, &why)) {
        error = path + ": cannot be read: " + why;
        return std::nullopt;
    }
    if (type != files::InputKind::kRegular) {
        error =
            path +
            (type == files::InputKind::kFolder ? ": is a directory" : ": is not a regular file") +
            ", not a " + kind;
        return std::nullopt;
    }
    // The limit is shown in whole MiB, rounded down by the shift: a limit of 67108864 bytes reads
    // as 64 MiB.
    if (size > maxBytes) {
        error = path + ": the file holds " + std::to_string(size) + " bytes; a " + kind +
                " holds at most " + std::to_string(maxBytes >> 20) + " MiB";
        return std::nullopt;
    }
    // One byte more than the size seen, so that a file that grows meanwhile is
    // noticed rather than cut.
    std::vector<uint8_t> bytes(static_cast<size_t>(size) + 1);
    size_t filled = 0;
    // Short reads just loop for the rest; the loop ends when the buffer is full or a read returns
    // 0 at the end of the file.
    while (filled < bytes.size()) {
        const long got =
            files::readInput(file.get(), bytes.data() + filled, bytes.size() - filled, &why);
        if (got < 0) {
            error = path + ": cannot be read: " + why;
            return std::nullopt;
        }
        if (got == 0) break;
        filled += static_cast<size_t>(got);
    }
    // Example: a size of 100 gives a 101-byte buffer, and 101 bytes filled means the file grew
    // past the size inputFacts saw. A file that shrank is not refused; its bytes are kept as read.
    if (filled > size) {
        error = path + ": the file changed while it was read";
        return std::nullopt;
    }
    // Drops the spare byte, or more when the read ended early.
    bytes.resize(filled);
    return bytes;
}

bool readRegularFile(const std::string& path, std::string* text, std::string* why) {
    bool missing = false;
    const OpenInput file(files::openInput(path, &missing, why));
    if (file.get() == files::kNoInput) {
        // Only a missing file has its reason replaced; any other open failure keeps the reason
        // openInput put in *why.
        if (missing) *why = "no such file";
        return false;
    }
    files::InputKind type = files::InputKind::kOther;
    uint64_t size = 0;
    if (!files::inputFacts(file.get(), &type, &size, why)) return false;
    if (type != files::InputKind::kRegular) {
        *why =
            type == files::InputKind::kFolder ? "is a folder, not a file" : "is not a regular file";
        return false;
    }
    // Reads in 64 KiB pieces with no size limit, appending to *text rather than replacing it; a
    // read error after some pieces leaves those pieces in *text.
    char buffer[65536];
    for (;;) {
        const long got = files::readInput(file.get(), buffer, sizeof buffer, why);
        if (got < 0) return false;
        if (got == 0) return true;
        text->append(buffer, static_cast<size_t>(got));
    }
}

}  // namespace velmora
