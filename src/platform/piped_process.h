// A helper program (the video encoder) started without a shell: it reads two
// inputs we write through pipes and writes one output file we have opened.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

class PipedProcess {
public:
    // Polled while a write waits for the program: true gives up the write.
    using StopCheck = std::function<bool()>;
    static constexpr int kInputCount = 2;

    // The full path of the program `name` on PATH (on Windows with ".exe", and
    // looked for beside the running executable first), if any.
    static std::optional<std::string> find(const std::string& name);

    // What the program is to call input 0 or 1, and the output file open on
    // outputFd at outputPath, in its arguments (ffmpeg's URL forms).
    static std::string inputName(int input);
    static std::string outputName(int outputFd, const std::string& outputPath);

    // Starts the program with the arguments after its name. On failure returns
    // null and says why in *error. A write to an input the program has closed
    // fails from then on rather than ending us.
    static std::unique_ptr<PipedProcess> start(const std::string& program,
                                               const std::vector<std::string>& arguments,
                                               int outputFd, std::string* error);
    // Kills and reaps the program unless wait() has reaped it.
    ~PipedProcess();
    PipedProcess(const PipedProcess&) = delete;
    PipedProcess& operator=(const PipedProcess&) = delete;

    // Writes all of the bytes to an input, waiting for room while `stop` says
    // nothing. False when the program stopped reading or stop said so. Each input
    // is written from one thread at a time.
    bool write(int input, const uint8_t* data, size_t size, const StopCheck& stop);
    // Ends an input: the program reads its end.
    void closeInput(int input);
    // Ends every input and waits for the program; true when it exited with 0,
    // otherwise *error says how it ended. The program may take long to finish,
    // or never: when `stop` says so while waiting, it is killed and *error is
    // "stopped".
    bool wait(std::string* error, const StopCheck& stop = {});
    // Ends the program at once and reaps it.
    void kill();

private:
    PipedProcess() = default;
    struct Native;
    std::unique_ptr<Native> native_;
};

}  // namespace velmora
