// A test hook that starves the sound output on purpose: with
// VELMORA_TEST_AUDIO_STALLS=COUNTxMS in the environment the feeder sleeps MS
// milliseconds before its request, COUNT times, 3 s of sound apart, so a test
// can check that the picture follows the sound the listener hears.
#pragma once

#include <cstdint>

namespace velmora {

class AudioStallHook {
public:
    // Reads the environment once, at the stream's opening (not on the feeder).
    void arm();
    // Feeder: the milliseconds to sleep before handing the frames from
    // framesHanded on (0 nearly always).
    int32_t stallMsAt(int64_t framesHanded);

    // "COUNTxMS" (COUNT 1 to 100, MS 1 to 10000); false, leaving the hook off, for
    // anything else.
    bool parse(const char* text);

private:
    int32_t stallsLeft_ = 0;
    int32_t stallMs_ = 0;
    int64_t nextAtFrames_ = 0;
};

}  // namespace velmora
