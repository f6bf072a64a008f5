// Stop requests are the console's events: Ctrl-C, Ctrl-Break, the console
// window closing, logoff and shutdown.
#include "platform/stop_request.h"

#include <windows.h>

#include <atomic>

namespace velmora {
namespace {

std::atomic<DWORD> stopEvent{0};
std::atomic<bool> stopped{false};

BOOL WINAPI requestStop(DWORD event) {
    stopEvent = event;
    stopped = true;
    // Handled: the job stops itself. A closing console still ends the process
    // when this returns, which the output file's handler has already cleaned up for.
    return TRUE;
}

}  // namespace

void catchStopRequests() {
    SetConsoleCtrlHandler(requestStop, TRUE);
}

bool stopRequested() {
    return stopped;
}

// The console's handler runs on a thread of its own and only raises the flag (the
// output file's handler removes its temporary file there), so there is no
// signal to hold back: a request during the hold is seen by stopRequested() next.
StopRequestHold::StopRequestHold() : saved_{} {}

StopRequestHold::~StopRequestHold() = default;

int endByStopRequest() {
    // What a console program ended by Ctrl-C reports: STATUS_CONTROL_C_EXIT.
    constexpr unsigned kControlCExit = 0xC000013AU;
    ExitProcess(kControlCExit);
    return static_cast<int>(kControlCExit);
}

}  // namespace velmora
