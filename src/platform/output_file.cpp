// Atomic file output, written once for every OS: the checks of the target, the
// temporary file's name beside it, the messages and the commit, over the few
// calls of output_file_calls.h.
#include "platform/output_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "platform/output_file_calls.h"
#include "platform/stale_temporaries.h"
#include "platform/stop_request.h"

namespace velmora {

namespace {

std::string cannotWrite(const std::string& path, const std::string& why) {
    return "cannot write \"" + path + "\": " + why;
}

// The extension is from the last dot, and a dot at the start does not count: "show.mp4" gives
// ".mp4", "a.tar.gz" gives ".gz", ".profile" gives "". One longer than 16 characters is dropped,
// so the name ends with none.
std::string temporaryExtension(const std::string& name) {
    const size_t dot = name.rfind('.');
    std::string extension = dot != std::string::npos && dot > 0 ? name.substr(dot) : "";
    if (extension.size() > 16) extension.clear();
    return extension;
}

// Short enough for any file system's name limit whatever the target's length.
std::string temporaryStem(const std::string& name) {
    // Names of 200 bytes or fewer pass whole; the stale sweep matches on this same cut, so both
    // must stay equal.
    return name.substr(0, 200);
}

// A hidden name beside the target that keeps the target's extension (so a writer
// that guesses the format from the name still guesses right).
std::string temporaryName(const std::string& target, unsigned attempt) {
    static const char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    // The attempt number, times a fixed odd constant, is XORed into the bits so that each retry
    // gets other digits even if uniqueBits() repeats.
    uint64_t mix = files::uniqueBits() ^ (attempt * 0x9E3779B97F4A7C15ull);
    std::string suffix;
    // Six base-36 digits taken from the low end of mix, each step dividing it by 36.
    for (int i = 0; i < 6; ++i) {
        suffix += kDigits[mix % 36];
        mix /= 36;
    }
    // The stem is the whole name, extension included, so "out/show.mp4" becomes a name like
    // ".show.mp4-k3x9qa.mp4" in "out".
    const std::string name = files::nameOf(target);
    return files::besideTarget(target,
                               "." + temporaryStem(name) + "-" + suffix + temporaryExtension(name));
}

// Why the file at `target` cannot be replaced, or "".
std::string entryProblem(const files::Entry& entry) {
    switch (entry.kind) {
        case files::EntryKind::kFolder:
            return "it is a folder";
        case files::EntryKind::kOther:
            return "it exists and is not a regular file";
        case files::EntryKind::kRegular:
            return entry.readOnly ? "the file is read-only" : "";
        case files::EntryKind::kMissing:
            return "";
    }
    // Reached only for a value outside the four listed kinds.
    return "";
}

}  // namespace

namespace files {

// "Com3.txt", "nul .log" and "LPT9" are reserved; "com0", "com10" and "console" are not, since the
// stem must be exactly four characters ending in 1-9.
bool isReservedDeviceName(const std::string& name) {
    // The device is named by what comes before the first dot, spaces after it ignored.
    std::string stem = name.substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    std::transform(stem.begin(), stem.end(), stem.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (stem == "con" || stem == "nul" || stem == "prn" || stem == "aux") return true;
    return stem.size() == 4 && (stem.compare(0, 3, "com") == 0 || stem.compare(0, 3, "lpt") == 0) &&
           stem[3] >= '1' && stem[3] <= '9';
}

}  // namespace files

std::unique_ptr<OutputFile> OutputFile::open(const std::string& path, std::string* error) {
    if (path.empty()) {
        *error = "the output file name is empty";
        return nullptr;
    }
    // Each check runs only while no earlier one gave a reason, so the first problem found is the
    // one reported.
    std::string why = files::refusedName(path);
    std::string target;
    files::Entry existing;
    if (why.empty() && files::resolveTarget(path, &target, &why) &&
        files::inspect(target, &existing, &why)) {
        why = entryProblem(existing);
    }
    const std::string folder = files::folderOf(target);
    if (why.empty()) why = files::folderProblem(folder);
    // The rename test applies only when a regular file will be replaced; a missing target has
    // nothing to replace.
    if (why.empty() && existing.kind == files::EntryKind::kRegular) {
        why = files::replacementProblem(folder, existing);
    }
    if (!why.empty()) {
        *error = cannotWrite(path, why);
        return nullptr;
    }

    // What an earlier run killed outright left for this target goes first.
    const std::string name = files::nameOf(target);
    // The same stem and extension that temporaryName() uses, so the sweep finds only names built
    // for this target.
    removeStaleTemporaries(folder, temporaryStem(name), temporaryExtension(name));
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::string tempPath = temporaryName(target, attempt);
        const files::Created created = files::createTemporary(tempPath, folder);
        // A taken name tries the next attempt; any other failure ends the open at once.
        if (created.nameTaken) continue;
        if (created.fd < 0) {
            *error = cannotWrite(path, created.why);
            return nullptr;
        }
        // The lock marks the file as in use: the stale sweep of another run removes a file only
        // when it can take this lock.
        holdTemporary(created.fd);
        const int slot = files::registerTemporary(tempPath);
        if (existing.kind == files::EntryKind::kRegular) {
            files::keepOwnerAndMode(created.fd, existing);
        }
        return std::unique_ptr<OutputFile>(new OutputFile(target, tempPath, created.fd, slot));
    }
    *error = cannotWrite(path, "no free temporary name beside it");
    return nullptr;
}

OutputFile::OutputFile(std::string target, std::string tempPath, int fd, int slot)
    : target_(std::move(target)), tempPath_(std::move(tempPath)), fd_(fd), slot_(slot) {}

OutputFile::~OutputFile() {
    discard();
}

// fclose also closes the descriptor under the stream, so only one of the two is closed; errors are
// ignored because the file is being given up.
void OutputFile::closeQuietly() {
    if (stream_ != nullptr) {
        std::fclose(stream_);
    } else if (fd_ >= 0) {
        files::closeFile(fd_);
    }
    stream_ = nullptr;
    fd_ = -1;
}

void OutputFile::discard() {
    // done_ is also set by a successful commit, so the destructor never removes a file that was
    // renamed into place.
    if (done_) return;
    done_ = true;
    closeQuietly();
    files::removeFile(tempPath_);
    files::unregisterTemporary(slot_);
}

bool OutputFile::ensureRoom(uint64_t bytes, std::string* error) const {
    uint64_t available = 0;
    uint64_t block = 0;
    if (!files::freeSpace(fd_, files::folderOf(target_), &available, &block)) {
        return true;  // unknown: the writes will tell
    }
    // Whole blocks, and one more for the file system's own bookkeeping.
    const uint64_t needed = (bytes / block + 2) * block;
    if (needed <= available) return true;
    *error = cannotWrite(target_, "it needs " + std::to_string(bytes) +
                                      " bytes and its file system has " +
                                      std::to_string(available) + " free");
    return false;
}

bool OutputFile::refusesMoreBytes(std::string* why) {
    // After commit or discard there is no file left to test.
    if (fd_ < 0) return false;
    std::string reason;
    if (!files::refusesMoreBytes(fd_, &reason)) return false;
    *why = cannotWrite(target_, reason);
    return true;
}

std::FILE* OutputFile::stream() {
    if (stream_ == nullptr && fd_ >= 0) stream_ = files::streamOn(fd_);
    return stream_;
}

const std::string& OutputFile::pathForWriter() {
    files::openToWriters(tempPath_);
    return tempPath_;
}

bool OutputFile::write(const void* data, size_t size, std::string* error) {
    // Once a stream exists, bytes must go through it, or they would land ahead of what its buffer
    // still holds.
    if (stream_ != nullptr) {
        if (std::fwrite(data, 1, size, stream_) == size) return true;
        *error = cannotWrite(target_, files::lastErrorText());
        return false;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    while (size > 0) {
        const long written = files::writeSome(fd_, bytes, size);
        // A write of zero bytes counts as failure; otherwise the loop could spin forever.
        if (written <= 0) {
            *error = cannotWrite(target_, files::lastErrorText());
            return false;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

bool OutputFile::commit(std::string* error) {
    if (done_) {
        *error = cannotWrite(target_, "the output was already closed");
        return false;
    }
    auto fail = [&](const std::string& why) {
        *error = cannotWrite(target_, why);
        discard();
        return false;
    };
    // Buffered bytes reach the descriptor before it is synced; ferror catches a write that failed
    // earlier without being reported.
    if (stream_ != nullptr && (std::fflush(stream_) != 0 || std::ferror(stream_) != 0)) {
        return fail(files::lastErrorText());
    }
    if (!files::syncFile(fd_)) return fail(files::lastErrorText());
    const int fd = fd_;
    std::FILE* stream = stream_;
    // Cleared before the close, so that if the close fails, discard() does not close the same
    // descriptor a second time.
    fd_ = -1;
    stream_ = nullptr;
    if (!(stream != nullptr ? std::fclose(stream) == 0 : files::closeFile(fd))) {
        return fail(files::lastErrorText());
    }
    std::string why;
    if (!files::moveIntoPlace(tempPath_, target_, &why)) return fail("renaming into place: " + why);
    // Set only once the rename has succeeded; every earlier failure goes through discard(), which
    // removes the temporary file.
    done_ = true;
    files::unregisterTemporary(slot_);
    return true;
}

bool writeFileAtomically(const std::string& path, const void* bytes, size_t size,
                         std::string* error) {
    // On any failure the OutputFile goes out of scope and its destructor removes the temporary
    // file.
    auto out = OutputFile::open(path, error);
    return out && out->ensureRoom(size, error) && out->write(bytes, size, error) &&
           out->commit(error);
}

bool writeFileUnlessStopped(const char* program, const char* job, const std::string& path,
                            const void* bytes, size_t size, std::string* error) {
    // Installed first, so a request during the writes is recorded and seen at the check below.
    catchStopRequests();
    auto out = OutputFile::open(path, error);
    if (!out || !out->ensureRoom(size, error) || !out->write(bytes, size, error)) return false;
    bool committed = false;
    {
        // A request is either seen before the commit or acted on after it.
        StopRequestHold hold;
        // With the stop signals blocked, one that arrives now waits until the hold ends, so the
        // check and the commit cannot be split by it.
        if (stopRequested()) {
            out->discard();
        } else {
            committed = out->commit(error);
        }
    }
    // A signal held back during the commit has been handled once the hold ended, so it is seen
    // here.
    if (!stopRequested()) return committed;
    if (!committed) return endStoppedOutput(program, job) == 0;
    std::fprintf(stderr, "%s: %s stopped after \"%s\" was written\n", program, job, path.c_str());
    // The file is already in place; the process then ends by the signal that asked it to stop.
    return endByStopRequest() == 0;
}

}  // namespace velmora
