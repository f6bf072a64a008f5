// One function per mode of the executable; main picks one from the options.
// Each returns the process exit status.
#pragma once

#include "app/cli/options.h"

namespace velmora {

int runShow(const Options& options);        // the live show (show.cpp)
int runFrame(const Options& options);       // --frame (frame_mode.cpp)
int runWav(const Options& options);         // --wav (wav_mode.cpp)
int runEvents(const Options& options);      // --events (song_modes.cpp)
int runExportSong(const Options& options);  // --export-song (song_modes.cpp)
int runVideo(const Options& options);       // --video (video_mode.cpp)

}  // namespace velmora
