// Checks of speech texts against the phoneme names and of patches for silence.
#include "formats/song_source_checks.h"

#include <cctype>

#include "formats/song_names.h"

namespace velmora {
namespace {

// Each route is three bytes from kFirstRouteByte on, holding source, amount and destination, in
// the order the parser's route statement appends them; kRouteCountByte holds how many there are.
constexpr int kRouteCountByte = 89;
constexpr int kFirstRouteByte = 90;
// Oscillator n's bytes begin kOscillatorStride bytes after those of oscillator n-1: in the name
// table osc1_waveform is byte 2, osc2_waveform is byte 8 and osc3_waveform is byte 14, each
// followed by the same six fields.
constexpr int kOscillatorStride = 6;
constexpr int kOscillatorCount = 3;

// The speech filter's own names, matched as it matches them: the first name,
// in this order, that the text starts with, ignoring case (ASCII only).
size_t phonemeLengthAt(const std::string& text, size_t at) {
    // The first name that matches wins, so the order decides: "sil" is tried before "s", and "th"
    // before "t" and "h".
    for (const std::string& name : speechPhonemeNames()) {
        // A name longer than the rest of the text is skipped; at is below the text's size, so the
        // subtraction cannot wrap.
        if (text.size() - at < name.size()) continue;
        bool same = true;
        for (size_t i = 0; i < name.size() && same; ++i) {
            char c = text[at + i];
            // Only the text is lowered, so every name must be written in lowercase in kNames to
            // match.
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            same = c == name[i];
        }
        if (same) return name.size();
    }
    return 0;
}

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool routed(const std::vector<uint8_t>& patch, int destination) {
    // The count byte is read only when the patch holds it. A route whose three bytes would run
    // past the end of the patch is not counted as moving anything.
    const size_t routes = patch.size() > kRouteCountByte ? patch[kRouteCountByte] : 0;
    for (size_t r = 0; r < routes; ++r) {
        const size_t at = kFirstRouteByte + 3 * r;
        if (at + 2 < patch.size() && patch[at + 2] == destination) return true;
    }
    return false;
}

// A byte that is 0 and that no route moves.
bool staysZero(const std::vector<uint8_t>& patch, const char* name) {
    // The dereference needs name to be a patch parameter; every caller passes one of the fixed
    // names from the name table.
    const int index = *patchParamIndex(name);
    return patch[static_cast<size_t>(index)] == 0 && !routed(patch, index);
}

}  // namespace

const std::vector<std::string>& speechPhonemeNames() {
    static const std::vector<std::string> kNames = {
        "sil", "ng", "th", "sh", "dh", "zh", "ch", "ih", "eh", "ae", "ah", "oh", "uh",
        "ax",  "iy", "er", "aa", "ao", "uw", "ey", "ay", "oy", "aw", "ow", "ia", "ea",
        "ua",  "ll", "wh", "ix", "el", "rx", "h",  "p",  "t",  "k",  "b",  "d",  "g",
        "m",   "n",  "f",  "s",  "v",  "z",  "l",  "r",  "w",  "q",  "y",  "j"};
    return kNames;
}

std::string speechTextProblem(const std::string& text) {
    std::string found;
    size_t count = 0;
    for (size_t at = 0; at < text.size();) {
        const size_t length = phonemeLengthAt(text, at);
        if (length > 0) {
            at += length;
            continue;
        }
        // Only letters count; spaces, digits and punctuation that begin no phoneme are passed over
        // without a message.
        if (isAsciiLetter(text[at])) {
            // Only the first 8 letters are listed, with their 1-based places; a count above 8 adds
            // ", ..." to the message.
            if (count < 8) {
                if (!found.empty()) found += ", ";
                found += "'" + std::string(1, text[at]) + "' at " + std::to_string(at + 1);
            }
            ++count;
        }
        ++at;
    }
    if (count == 0) return {};
    return "speech text \"" + text + "\": " + (count == 1 ? "a letter" : "letters") +
           " that begin no phoneme play as pauses (" + found + (count > 8 ? ", ..." : "") +
           "); vowels are written as pairs (aa ae ah ao aw ax ay eh er ey ih iy ix oh ow oy uh "
           "uw), a space is a pause";
}

std::string silentPatchProblem(const std::vector<uint8_t>& patch) {
    // A patch too short to reach the route count byte is not checked at all.
    if (patch.size() < kRouteCountByte) return {};
    // The checks run in a fixed order and only the first one that fails is reported.
    if (staysZero(patch, "polyphony"))
        return "polyphony 0 plays no note (give polyphony 1 or more)";
    if (staysZero(patch, "amp_env_gain")) return "amp_env_gain 0 is silent (give amp_env_gain 127)";
    // A channel silent in the master may still feed others through its aux sends.
    const bool sendsToAux = !staysZero(patch, "aux1_send") || !staysZero(patch, "aux2_send");
    if (staysZero(patch, "output_level") && !sendsToAux) {
        return "output_level 0 is silent (give output_level 100, or route controller_7 127 "
               "output_level)";
    }
    // An aux return can sound through a patch without oscillators of its own.
    if (!staysZero(patch, "aux1_return") || !staysZero(patch, "aux2_return")) return {};
    const int first = *patchParamIndex("osc1_waveform");
    const int level = *patchParamIndex("osc1_level") - first;
    for (int n = 0; n < kOscillatorCount; ++n) {
        const int waveform = first + n * kOscillatorStride;
        // Only the low three bits of the waveform byte count as its waveform; a waveform that a
        // route moves counts as on even when it is 0.
        const bool on = (patch[static_cast<size_t>(waveform)] & 7) != 0 || routed(patch, waveform);
        const bool heard =
            patch[static_cast<size_t>(waveform + level)] != 0 || routed(patch, waveform + level);
        // One oscillator that is both on and heard is enough for the patch to sound.
        if (on && heard) return {};
    }
    return "no oscillator sounds (give osc1_waveform 1..7 and osc1_level 1..127)";
}

}  // namespace velmora
