// Entry point of "Kovra - Velmora": reads the command line and runs the chosen mode.
#include <cstdio>

#include "app/cli/args.h"
#include "app/cli/modes.h"
#include "platform/exit_status.h"
#include "platform/standard_descriptors.h"
#include "platform/utf8_arguments.h"

namespace {

int runMode(int argc, char** argv) {
    using namespace velmora;
    const ParseResult parsed = parseOptions(argc, argv);
    // A parse that yields no options ends the run here, printing its output to stdout and its
    // error to stderr, with parsed.exitStatus passed to finishStandardOutput.
    if (!parsed.options) {
        std::fputs(parsed.output.c_str(), stdout);
        std::fputs(parsed.error.c_str(), stderr);
        return finishStandardOutput("velmora", parsed.exitStatus);
    }
    const Options& options = *parsed.options;
    // The first of these options that is set wins, in this order; with none set, the live show
    // runs.
    if (options.frameSeconds) return runFrame(options);
    if (options.wavPath) return runWav(options);
    if (options.events) return runEvents(options);
    if (options.exportSongPath) return runExportSong(options);
    if (options.videoPath) return runVideo(options);
    return runShow(options);
}

}  // namespace

int main(int argc, char** argv) {
    // Runs before anything is printed.
    velmora::openClosedStandardDescriptors();
    return velmora::runGuarded("velmora", [&] {
        // runMode sees the arguments through Utf8Arguments rather than the raw argv.
        velmora::Utf8Arguments arguments(argc, argv);
        return runMode(arguments.argc(), arguments.argv());
    });
}
