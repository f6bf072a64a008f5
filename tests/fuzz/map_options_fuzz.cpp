// libFuzzer target for the song tool's map options: whatever text a parser
// accepts leaves every map entry a value in its range, "drop" or the default;
// a refusal names its option. The first byte picks the option.
#include <array>
#include <iterator>
#include <string>
#include <string_view>

#include "formats/midi_maps.h"
#include "fuzz_check.h"

using velmora::fuzz::failWith;

namespace {

using Parser = bool (*)(std::string_view, velmora::MidiMaps&, std::string&);

struct Option {
    const char* name;
    Parser parse;
};

constexpr Option kOptions[] = {
    {"--channel-map", velmora::parseChannelMap},
    {"--program-map", velmora::parseProgramMap},
    {"--drum-map", velmora::parseDrumMap},
    {"--drum-program", velmora::parseDrumProgram},
};

template <size_t N>
void checkEntries(const std::array<int, N>& map, int high, bool dropAllowed, const char* what) {
    for (const int v : map) {
        const bool fine = v == velmora::kMapDefault || (dropAllowed && v == velmora::kMapDrop) ||
                          (v >= 0 && v <= high);
        if (!fine) failWith(what, "entry " + std::to_string(v) + " out of range");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace velmora;
    if (size == 0) return 0;
    const Option& option = kOptions[data[0] % std::size(kOptions)];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    MidiMaps maps = MidiMaps::generalMidiFile();
    std::string error;
    if (!option.parse(text, maps, error)) {
        if (error.rfind(std::string(option.name) + ": ", 0) != 0) {
            failWith("refusal without its option's name", error);
        }
        return 0;
    }
    if (text.empty()) failWith("an empty text accepted", option.name);
    checkEntries(maps.channels, 15, true, "channel map");
    checkEntries(maps.programs, 127, false, "program map");
    checkEntries(maps.drumNotes, 127, true, "drum map");
    if (maps.drumProgram && *maps.drumProgram > 127) failWith("drum program", "above 127");
    return 0;
}
