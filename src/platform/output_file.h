// Every file the program and its tools write goes through OutputFile: the bytes go to
// a temporary file beside the target, which is renamed over the target only once it
// is complete and on disk. A failure, a signal or an early return leaves the previous
// file at the target as it was and no temporary file behind.
//
// Use:
//   std::string error;
//   auto out = OutputFile::open(path, &error);          // checks the target
//   if (!out || !out->ensureRoom(bytes, &error)) ...    // report, exit 2
//   out->write(data, size, &error) / out->fd() / out->stream() / out->tempPath()
//   if (!out->commit(&error)) ...                       // report, exit 2
//
// An external writer (ffmpeg, say) is given pathForWriter(): it opens the existing
// file and truncates it, which is fine. Name the format explicitly (ffmpeg's -f), since the
// temporary name only ends in the target's extension when the target has one. Call
// commit() after the writer has exited successfully; when it failed,
// refusesMoreBytes() tells a full disk from a failure of the writer itself.
//
// A temporary file that a run killed outright (SIGKILL) left behind is removed when
// the same target is opened again, once it is unlocked and old (stale_temporaries.h).
//
// The replacement keeps the replaced file's permissions, and its owner where we
// may give it (as root).
//
// While any OutputFile is open, SIGINT, SIGTERM and SIGHUP remove the temporary files
// and then end the process by the same signal (exit status 128 + N in a shell).
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace velmora {

class OutputFile {
public:
    // Checks the target and creates the temporary file. Refuses (nullptr, and *error
    // says why) an empty path, an existing path that is not a regular file (a folder,
    // a device), a read-only file, a file the final rename could not replace, a
    // folder that is missing or closed to us, and a name the OS reserves for a
    // device. A link is written through: the file it leads to is replaced, unless
    // the link is one the kernel would not follow for us (another user's link in
    // a sticky world-writable folder).
    static std::unique_ptr<OutputFile> open(const std::string& target, std::string* error);

    ~OutputFile();  // removes the temporary file unless committed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // The file system holding the target has room for `bytes` more (plus a margin).
    bool ensureRoom(uint64_t bytes, std::string* error) const;

    // Writes all of the bytes to the temporary file.
    bool write(const void* data, size_t size, std::string* error);

    // Flushes, syncs and renames the temporary file into place. On failure the
    // temporary file is removed and the target is left as it was.
    bool commit(std::string* error);

    // After an external writer failed: whether the file itself refuses more bytes
    // (a full disk, a file size limit), with the reason in *why. It writes zeros past
    // the end and cuts them off again, so use it only on output about to be discarded.
    bool refusesMoreBytes(std::string* why);

    // Gives up: removes the temporary file now.
    void discard();

    int fd() const { return fd_; }
    // A stdio stream on fd(), made on first use; commit() flushes and closes it.
    std::FILE* stream();
    const std::string& target() const { return target_; }
    const std::string& tempPath() const { return tempPath_; }
    // tempPath(), made fit for another program to open and truncate by name (on
    // Windows a hidden file refuses that, so it is shown from now on).
    const std::string& pathForWriter();

private:
    OutputFile(std::string target, std::string tempPath, int fd, int slot);
    void closeQuietly();

    std::string target_;
    std::string tempPath_;
    int fd_ = -1;
    std::FILE* stream_ = nullptr;
    int slot_ = -1;  // entry in the signal handler's list of temporary files
    bool done_ = false;
};

// The whole of `bytes` written to `path` through an OutputFile, free space checked.
bool writeFileAtomically(const std::string& path, const void* bytes, size_t size,
                         std::string* error);

// writeFileAtomically for a program's output mode: a stop request (Ctrl-C) that
// comes before the commit gives the file up and ends the process, with
// "PROGRAM: JOB stopped; no file written"; one during the commit ends it after.
bool writeFileUnlessStopped(const char* program, const char* job, const std::string& path,
                            const void* bytes, size_t size, std::string* error);

}  // namespace velmora
