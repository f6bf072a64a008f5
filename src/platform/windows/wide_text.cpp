// UTF-8 and UTF-16 through the system's converters.
#include "platform/windows/wide_text.h"

#include <windows.h>

namespace velmora {

// The first call, with no output buffer, returns the number of UTF-16 units; the second fills a
// string of exactly that size. Empty input returns before either call.
std::wstring widen(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                        length);
    return wide;
}

// Same two-pass sizing as widen, counting UTF-8 bytes.
std::string narrow(const std::wstring& utf16) {
    if (utf16.empty()) return {};
    const int length = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), text.data(),
                        length, nullptr, nullptr);
    return text;
}

std::string narrow(const wchar_t* utf16) {
    // A null pointer gives an empty string instead of constructing a wstring from null.
    return utf16 != nullptr ? narrow(std::wstring(utf16)) : std::string();
}

std::string windowsErrorText(unsigned long code) {
    wchar_t* buffer = nullptr;
    // FORMAT_MESSAGE_ALLOCATE_BUFFER makes the system allocate the text and store its address in
    // buffer, hence the cast of &buffer; it is released with LocalFree.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
        reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string text = length > 0 ? narrow(buffer) : std::string();
    if (buffer != nullptr) LocalFree(buffer);
    // Trailing line ends, spaces and full stops are trimmed, so a message ending in ".\r\n" loses
    // all three characters.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' ||
                             text.back() == '.')) {
        text.pop_back();
    }
    // An unknown code, or text that trims to nothing, falls back to the number: code 12345 gives
    // "Windows error 12345".
    if (text.empty()) text = "Windows error " + std::to_string(code);
    return text;
}

}  // namespace velmora
