// libFuzzer target for song source text: whatever compiles must give an image the
// reader accepts, and decompiling that image and compiling the text again must
// give the same bytes (and the same text once more). A refusal names the file.
#include <string>
#include <vector>

#include "formats/song_source.h"
#include "fuzz_check.h"
#include "song/song_image.h"

using velmora::fuzz::failWith;

namespace {

constexpr size_t kLargestRoundTrip = 1 << 18;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace velmora;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<uint8_t> image;
    std::string error;
    if (!compileSongSource(text, "input", image, &error)) {
        if (error.rfind("input:", 0) != 0) failWith("refusal without the file's name", error);
        return 0;
    }
    SongLayout layout;
    if (!readSongImage(image.data(), image.size(), layout, &error)) {
        failWith("compiled image refused", error);
    }
    // Patterns repeated many times make images of megabytes from a few bytes of
    // text; their round trip takes seconds under the sanitizers without telling
    // more than a small one, so only the compile is timed for them.
    if (image.size() > kLargestRoundTrip) return 0;
    std::string source;
    if (!decompileSong(image.data(), image.size(), source, &error)) failWith("decompile", error);
    std::vector<uint8_t> again;
    if (!compileSongSource(source, "decompiled", again, &error)) failWith("recompile", error);
    if (again != image) failWith("round trip", "source -> image -> source -> image differs");
    std::string sourceAgain;
    if (!decompileSong(again.data(), again.size(), sourceAgain, &error) || sourceAgain != source) {
        failWith("second decompile", "the same image gave another source");
    }
    return 0;
}
