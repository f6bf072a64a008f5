// The feeder's stall schedule read from VELMORA_TEST_AUDIO_STALLS.
#include "platform/audio_stall_hook.h"

#include <cstdio>
#include <cstdlib>

#include "platform/audio_out.h"

namespace velmora {
namespace {

// Three seconds of sound between stalls (3 x 44100 = 132300 frames), and also where the first
// stall falls.
constexpr int64_t kSpacingFrames = 3 * int64_t{AudioOut::kSampleRate};

}  // namespace

bool AudioStallHook::parse(const char* text) {
    stallsLeft_ = 0;
    stallMs_ = 0;
    // Reset before any check, so a rejected text leaves the hook off.
    nextAtFrames_ = kSpacingFrames;
    if (text == nullptr) return false;
    int count = 0;
    int ms = 0;
    char end = 0;
    // Exactly two conversions must succeed: any trailing character fills end and makes three, so
    // "4x200ms" is refused.
    if (std::sscanf(text, "%3dx%5d%c", &count, &ms, &end) != 2) return false;
    if (count < 1 || count > 100 || ms < 1 || ms > 10000) return false;
    stallsLeft_ = count;
    stallMs_ = ms;
    return true;
}

void AudioStallHook::arm() {
    const char* text = std::getenv("VELMORA_TEST_AUDIO_STALLS");
    // An unset or empty variable stays quiet; only malformed text is reported.
    if (!parse(text) && text != nullptr && *text != '\0') {
        std::fprintf(stderr, "velmora: VELMORA_TEST_AUDIO_STALLS=%s is not COUNTxMS; ignored\n",
                     text);
    }
}

int32_t AudioStallHook::stallMsAt(int64_t framesHanded) {
    if (stallsLeft_ == 0 || framesHanded < nextAtFrames_) return 0;
    --stallsLeft_;
    // Counted from the frames actually reached, so the next stall stays a full spacing away.
    nextAtFrames_ = framesHanded + kSpacingFrames;
    return stallMs_;
}

}  // namespace velmora
