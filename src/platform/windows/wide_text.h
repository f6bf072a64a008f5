// UTF-8, the program's own text, to and from the UTF-16 the wide Windows
// functions take, so that every path and argument reaches them whole.
#pragma once

#include <string>

namespace velmora {

std::wstring widen(const std::string& utf8);
std::string narrow(const std::wstring& utf16);
std::string narrow(const wchar_t* utf16);

// The text of a Windows error code (GetLastError), without its line end.
std::string windowsErrorText(unsigned long code);

}  // namespace velmora
