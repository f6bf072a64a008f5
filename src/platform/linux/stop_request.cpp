// Stop requests are SIGINT, SIGTERM and SIGHUP.
#include "platform/stop_request.h"

#include <signal.h>

#include <initializer_list>

namespace velmora {
namespace {

// The signal that asked us to stop, 0 while none did.
volatile sig_atomic_t stopSignal = 0;

void requestStop(int signal) {
    stopSignal = signal;
}

}  // namespace

void catchStopRequests() {
    struct sigaction action {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

bool stopRequested() {
    return stopSignal != 0;
}

int endByStopRequest() {
    const int signal = stopSignal;
    ::signal(signal, SIG_DFL);
    ::raise(signal);
    return 128 + signal;
}

}  // namespace velmora
