// A stop asked of a long offline job from outside (Ctrl-C, a termination request,
// the terminal or console going away), caught so the job can clean up first.
#pragma once

namespace velmora {

// From now on a stop request only raises the flag below. Call it before opening
// an OutputFile: the file's own handler removes its temporary file and then
// hands the request on to this one.
void catchStopRequests();

// Whether a stop was asked for since catchStopRequests.
bool stopRequested();

// While one lives, stop requests wait: one that arrives is acted on when it
// ends (stopRequested() still tells of one that came before).
class StopRequestHold {
public:
    StopRequestHold();
    ~StopRequestHold();
    StopRequestHold(const StopRequestHold&) = delete;
    StopRequestHold& operator=(const StopRequestHold&) = delete;

private:
    alignas(8) unsigned char saved_[128];  // the signal mask to restore, where there is one
};

// After the job has cleaned up: ends the process as the request would have ended
// it at once, and returns the exit status for the case that it comes back.
int endByStopRequest();

// For a job whose output was given up on a stop request: says so on standard
// error ("PROGRAM: JOB stopped; no file written") and ends by endByStopRequest().
int endStoppedOutput(const char* program, const char* job);

}  // namespace velmora
