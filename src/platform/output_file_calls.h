// The few calls the shared output file logic (output_file.cpp) makes of the
// operating system; each OS folder implements them. Paths are UTF-8; every text
// `why` is the reason that follows "cannot write "PATH": " in a message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace velmora::files {

enum class EntryKind { kMissing, kRegular, kFolder, kOther };

// What stands at a path now, as far as replacing it goes.
struct Entry {
    EntryKind kind = EntryKind::kMissing;
    bool readOnly = false;
    // Owner and permissions, which the replacement keeps where the OS has them.
    uint32_t owner = 0;
    uint32_t group = 0;
    uint32_t mode = 0;
};

// Why a file of this name cannot be made at all here (a name the OS reserves),
// or "" when it can.
std::string refusedName(const std::string& path);

// The file that writing `path` replaces: `path` itself, or where a link leads.
// False, with *why, for a link that may not be followed or leads nowhere usable.
bool resolveTarget(const std::string& path, std::string* target, std::string* why);

// False, with *why, when the OS cannot say.
bool inspect(const std::string& target, Entry* entry, std::string* why);

// The folder of a path and the name in it, and the path of another name in
// the same folder.
std::string folderOf(const std::string& path);
std::string nameOf(const std::string& path);
std::string besideTarget(const std::string& target, const std::string& name);

// "" when `folder` exists and is a folder; otherwise why not.
std::string folderProblem(const std::string& folder);

// "" when a file moved into `folder` may replace `existing` there; otherwise why
// not, so that a long job is refused before it starts rather than at its end.
std::string replacementProblem(const std::string& folder, const Entry& existing);

// Some bits that differ from one call and process to the next, for unique names.
uint64_t uniqueBits();

// A new file that nobody else has open, hidden where the OS hides files by mark.
struct Created {
    int fd = -1;
    bool nameTaken = false;  // try another name
    std::string why;
};
Created createTemporary(const std::string& path, const std::string& folder);

// The replacement takes over the replaced file's owner and permissions.
void keepOwnerAndMode(int fd, const Entry& existing);

// Signal or console handlers remove registered files when the process is stopped.
int registerTemporary(const std::string& path);
void unregisterTemporary(int slot);

// Free bytes for the file, and the size the file system counts in.
bool freeSpace(int fd, const std::string& folder, uint64_t* available, uint64_t* block);

// Writes some of the bytes: how many, or -1 with errno set.
long writeSome(int fd, const void* data, size_t size);
bool syncFile(int fd);
bool closeFile(int fd);
std::FILE* streamOn(int fd);
std::string lastErrorText();  // errno's text

// Another program may open the file by its name and truncate it.
void openToWriters(const std::string& path);

// Moves the complete temporary file over the target, durably.
bool moveIntoPlace(const std::string& temporary, const std::string& target, std::string* why);
void removeFile(const std::string& path);

// Whether the file refuses bytes past its end (see OutputFile::refusesMoreBytes).
bool refusesMoreBytes(int fd, std::string* why);

// Pure rule, used where the OS reserves the names: "con", "nul", "prn", "aux",
// "com1"-"com9" and "lpt1"-"lpt9" in any case, with or without an extension.
bool isReservedDeviceName(const std::string& name);

}  // namespace velmora::files
