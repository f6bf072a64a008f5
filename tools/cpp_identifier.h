// --symbol names an array in generated C++: it must be an identifier that is
// no keyword, or the source written would not compile (or would do more).
#pragma once

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>

namespace velmora {

// Tells whether `name` can be declared as written in emitted source: non-empty, only ASCII
// letters, digits and underscores, not led by a digit, and not a keyword.
inline bool isCppIdentifier(const std::string& name) {
    // Keywords and alternative operator spellings (and, bitor, not_eq and so on) refused as names.
    // The comparison below is exact and case-sensitive, so "Class" or "If" still passes.
    static const char* const kKeywords[] = {"alignas",       "alignof",     "and",
                                            "and_eq",        "asm",         "auto",
                                            "bitand",        "bitor",       "bool",
                                            "break",         "case",        "catch",
                                            "char",          "char8_t",     "char16_t",
                                            "char32_t",      "class",       "compl",
                                            "concept",       "const",       "consteval",
                                            "constexpr",     "constinit",   "const_cast",
                                            "continue",      "co_await",    "co_return",
                                            "co_yield",      "decltype",    "default",
                                            "delete",        "do",          "double",
                                            "dynamic_cast",  "else",        "enum",
                                            "explicit",      "export",      "extern",
                                            "false",         "float",       "for",
                                            "friend",        "goto",        "if",
                                            "inline",        "int",         "long",
                                            "mutable",       "namespace",   "new",
                                            "noexcept",      "not",         "not_eq",
                                            "nullptr",       "operator",    "or",
                                            "or_eq",         "private",     "protected",
                                            "public",        "register",    "reinterpret_cast",
                                            "requires",      "return",      "short",
                                            "signed",        "sizeof",      "static",
                                            "static_assert", "static_cast", "struct",
                                            "switch",        "template",    "this",
                                            "thread_local",  "throw",       "true",
                                            "try",           "typedef",     "typeid",
                                            "typename",      "union",       "unsigned",
                                            "using",         "virtual",     "void",
                                            "volatile",      "wchar_t",     "while",
                                            "xor",           "xor_eq"};
    // Empty names and names led by a digit, such as "2d", fail at once. The cast keeps isdigit
    // defined for bytes above 127.
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
    // Characters are tested by ASCII range, so a UTF-8 letter makes the name fail no matter what
    // the locale is.
    const bool plain = std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
    // A plain name then fails only when it equals a keyword: "class" is refused, while "class_"
    // and "_class" are accepted.
    return plain && std::none_of(std::begin(kKeywords), std::end(kKeywords),
                                 [&](const char* keyword) { return name == keyword; });
}

// Wraps the check as a CLI11 validator. The function returns an empty string to accept and a
// message to reject, and "IDENTIFIER" is the validator's description.
inline CLI::Validator cppIdentifierCheck() {
    return CLI::Validator(
        [](std::string& name) -> std::string {
            if (isCppIdentifier(name)) return "";
            // The message quotes the rejected text and restates the rules it must follow.
            return "\"" + name +
                   "\" is not a C++ identifier (letters, digits and _, not "
                   "starting with a digit, no keyword)";
        },
        "IDENTIFIER");
}

}  // namespace velmora
