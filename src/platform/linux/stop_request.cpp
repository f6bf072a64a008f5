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

StopRequestHold::StopRequestHold() {
    static_assert(sizeof(sigset_t) <= sizeof saved_);
    sigset_t stops;
    sigemptyset(&stops);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stops, signal);
    ::sigprocmask(SIG_BLOCK, &stops, reinterpret_cast<sigset_t*>(saved_));
}

StopRequestHold::~StopRequestHold() {
    ::sigprocmask(SIG_SETMASK, reinterpret_cast<const sigset_t*>(saved_), nullptr);
}

int endByStopRequest() {
    const int signal = stopSignal;
    ::signal(signal, SIG_DFL);
    ::raise(signal);
    return 128 + signal;
}

}  // namespace velmora
