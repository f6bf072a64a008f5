/*
 * Checks whether raw bytes can be song source text, and names what they look like when they
 * cannot. foreignTextProblem tries its checks in a fixed order: the MIDI header, a UTF-16
 * byte-order mark, UTF-16 detected from where the NULs fall in the first 512 bytes, and then a NUL
 * byte in otherwise text-like bytes, which it reports by line and column. The first check that
 * matches gives the message, and an empty string means no problem was found. utf8MarkLength
 * reports a UTF-8 mark's length so that it can be passed over.
 */
#include "formats/song_text_check.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace velmora {
namespace {

bool startsWith(const std::vector<uint8_t>& bytes, std::initializer_list<uint8_t> prefix) {
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

// UTF-16 without a mark still shows itself: text in the Latin range has a NUL in
// every other byte, on one side only.
const char* utf16WithoutMark(const std::vector<uint8_t>& bytes) {
    // Only whole byte pairs in the first 512 bytes are counted: 7 bytes give n = 6, which is three
    // pairs. Fewer than two pairs are too few to judge.
    const size_t n = std::min<size_t>(bytes.size(), 512) & ~size_t{1};
    if (n < 4) return nullptr;
    size_t evenNuls = 0;
    size_t oddNuls = 0;
    for (size_t i = 0; i < n; i += 2) {
        evenNuls += bytes[i] == 0;
        oddNuls += bytes[i + 1] == 0;
    }
    const size_t pairs = n / 2;
    // Integer form of "at least 90% NUL on one side, under 10% on the other": with 256 pairs, at
    // least 231 odd NULs and at most 25 even NULs mean little-endian, since Latin text's zero high
    // byte comes second.
    if (oddNuls * 10 >= pairs * 9 && evenNuls * 10 < pairs) return "little-endian";
    if (evenNuls * 10 >= pairs * 9 && oddNuls * 10 < pairs) return "big-endian";
    return nullptr;
}

std::string utf16Problem(const char* order) {
    return std::string("this is UTF-16 text (") + order +
           "); song sources are UTF-8: save it as UTF-8 in the editor, or convert it "
           "(iconv -f UTF-16 -t UTF-8 FILE > FILE.song)";
}

// Mostly text: no control bytes besides tabs, line ends and the NULs themselves.
bool looksLikeText(const std::vector<uint8_t>& bytes) {
    size_t control = 0;
    for (const uint8_t b : bytes) {
        if (b < 0x20 && b != 0 && b != '\t' && b != '\n' && b != '\r') ++control;
    }
    // At most 1% stray control bytes are allowed, so 1000 bytes may hold up to 10.
    return control * 100 <= bytes.size();
}

}  // namespace

size_t utf8MarkLength(const std::vector<uint8_t>& bytes) {
    return startsWith(bytes, {0xEF, 0xBB, 0xBF}) ? 3 : 0;
}

bool startsLikeMidiFile(const std::vector<uint8_t>& bytes) {
    return startsWith(bytes, {'M', 'T', 'h', 'd'});
}

std::string foreignTextProblem(const std::vector<uint8_t>& bytes, const std::string& path) {
    if (startsLikeMidiFile(bytes)) {
        return "this is a Standard MIDI File, not a song: convert it with velmora-songc "
               "--from-midi " +
               path + " -o SONG.song (velmora --song plays it as it is)";
    }
    if (startsWith(bytes, {0xFF, 0xFE})) return utf16Problem("little-endian");
    if (startsWith(bytes, {0xFE, 0xFF})) return utf16Problem("big-endian");
    // The unmarked guess comes after the marks, and both come before the NUL search, so UTF-16
    // text is named as such rather than as stray NULs.
    if (const char* order = utf16WithoutMark(bytes)) return utf16Problem(order);
    const auto nul = std::find(bytes.begin(), bytes.end(), uint8_t{0});
    // Bytes with no NUL, or too many control bytes to be text, get the empty answer here.
    if (nul == bytes.end() || !looksLikeText(bytes)) return {};
    const size_t at = static_cast<size_t>(nul - bytes.begin());
    const size_t line = 1 + static_cast<size_t>(std::count(bytes.begin(), nul, uint8_t{'\n'}));
    const auto lineStart = std::find(std::make_reverse_iterator(nul), bytes.rend(), uint8_t{'\n'});
    const size_t column = static_cast<size_t>(nul - lineStart.base()) + 1;
    // The count starts at the first NUL, so that NUL is included.
    const size_t count = static_cast<size_t>(std::count(nul, bytes.end(), uint8_t{0}));
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + " (byte " +
           std::to_string(at) + "): a NUL byte" +
           (count > 1 ? " (" + std::to_string(count) + " in the file)" : std::string()) +
           "; song sources are plain UTF-8 text: remove it";
}

}  // namespace velmora
