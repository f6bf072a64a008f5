// A page starts no programs: every helper program is missing in the browser.
#include "platform/piped_process.h"

namespace velmora {

// Gives the browser a PipedProcess that never runs a program: find reports none and start fails
// with a reason, so no object is made and write, wait and the rest only answer with failure or
// nothing. Input names keep the "pipe:N" form.
struct PipedProcess::Native {};

std::optional<std::string> PipedProcess::find(const std::string&) {
    return std::nullopt;
}

std::string PipedProcess::inputName(int input) {
    return "pipe:" + std::to_string(input);
}

// The descriptor is ignored; the program would be given the path itself.
std::string PipedProcess::outputName(int, const std::string& outputPath) {
    return outputPath;
}

std::unique_ptr<PipedProcess> PipedProcess::start(const std::string& program,
                                                  const std::vector<std::string>&, int,
                                                  std::string* error) {
    // A null error pointer is allowed and simply gets no reason.
    if (error) *error = "a web page cannot start " + program;
    return nullptr;
}

PipedProcess::~PipedProcess() = default;

bool PipedProcess::write(int, const uint8_t*, size_t, const StopCheck&) {
    return false;
}

void PipedProcess::closeInput(int) {}

// Nothing was started, so waiting always fails; `stop` is never polled.
bool PipedProcess::wait(std::string* error, const StopCheck&) {
    if (error) *error = "no program runs in a web page";
    return false;
}

void PipedProcess::kill() {}

}  // namespace velmora
