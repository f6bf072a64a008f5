// Stale temporary files on Windows: our naming, a plain file, old, and open to
// nobody (a writer keeps its handle open, which makes an exclusive open fail).
// Each is judged and deleted through the same handle, so the file judged is the
// file that goes.
#include "platform/stale_temporaries.h"

#include <windows.h>

#include "platform/windows/wide_text.h"

namespace velmora {

namespace {

void removeIfAbandoned(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | DELETE, 0, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    BY_HANDLE_FILE_INFORMATION info{};
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    auto ticks = [](const FILETIME& time) {
        return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    };
    constexpr uint64_t kTicksPerSecond = 10'000'000;
    const bool stale =
        GetFileInformationByHandle(file, &info) &&
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0 &&
        ticks(now) >= ticks(info.ftLastWriteTime) + kStaleTemporarySeconds * kTicksPerSecond;
    if (stale) {
        FILE_DISPOSITION_INFO disposition{};
        disposition.DeleteFile = TRUE;
        SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
    }
    CloseHandle(file);
}

}  // namespace

void removeStaleTemporaries(const std::string& folder, const std::string& stem,
                            const std::string& extension) {
    const bool endsInSeparator = !folder.empty() && (folder.back() == '\\' || folder.back() == '/');
    const std::wstring prefix = widen(folder) + (endsInSeparator ? L"" : L"\\");
    WIN32_FIND_DATAW found{};
    HANDLE listing = FindFirstFileW((prefix + L".*").c_str(), &found);
    if (listing == INVALID_HANDLE_VALUE) return;
    do {
        if (isTemporaryNameFor(narrow(found.cFileName), stem, extension)) {
            removeIfAbandoned(prefix + found.cFileName);
        }
    } while (FindNextFileW(listing, &found));
    FindClose(listing);
}

// The writer's open handle, shared with nobody who asks for the file alone, is
// the mark; nothing more is needed.
void holdTemporary(int) {}

}  // namespace velmora
