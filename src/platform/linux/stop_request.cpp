// Stop requests are SIGINT, SIGTERM and SIGHUP.
#include "platform/stop_request.h"

#include <signal.h>

#include <atomic>
#include <initializer_list>

namespace velmora {
namespace {

// The signal that asked us to stop, 0 while none did. An atomic, because
// threads other than the one the handler interrupts read it (--video's
// audio-feeding thread); lock-free, so the handler may store it.
std::atomic<int> stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

void requestStop(int signal) {
    stopSignal.store(signal);
}

}  // namespace

void catchStopRequests() {
    struct sigaction action {};
    action.sa_handler = requestStop;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

bool stopRequested() {
    return stopSignal.load() != 0;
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
    const int signal = stopSignal.load();
    ::signal(signal, SIG_DFL);
    ::raise(signal);
    return 128 + signal;
}

}  // namespace velmora
