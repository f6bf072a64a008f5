// PipedProcess with posix_spawn: the inputs are the program's fds 0 and 3, the
// output file its fd 4, each reached by ffmpeg as /dev/fd/N.
#include "platform/piped_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

extern char** environ;

namespace velmora {
namespace {

// The fds the program finds its inputs and its output on.
constexpr int kChildInputFds[PipedProcess::kInputCount] = {0, 3};
constexpr int kChildOutputFd = 4;
// How often a write that waits for the program asks whether to give up.
constexpr int kPollMs = 100;

void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace

struct PipedProcess::Native {
    pid_t pid = -1;
    int inputFds[kInputCount] = {-1, -1};  // our ends of the pipes
};

std::optional<std::string> PipedProcess::find(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return std::nullopt;
    const std::string folders = path;
    size_t begin = 0;
    while (begin <= folders.size()) {
        size_t end = folders.find(':', begin);
        if (end == std::string::npos) end = folders.size();
        // An empty entry means the current folder.
        const std::filesystem::path folder =
            end > begin ? folders.substr(begin, end - begin) : std::string(".");
        const std::string candidate = (folder / name).string();
        struct stat info {};
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        begin = end + 1;
    }
    return std::nullopt;
}

std::string PipedProcess::inputName(int input) {
    return "pipe:" + std::to_string(kChildInputFds[input]);
}

std::string PipedProcess::outputName(int, const std::string&) {
    // The file we opened, reached through its descriptor, never by a name.
    return "file:/dev/fd/" + std::to_string(kChildOutputFd);
}

std::unique_ptr<PipedProcess> PipedProcess::start(const std::string& program,
                                                  const std::vector<std::string>& arguments,
                                                  int outputFd, std::string* error) {
    // A write to a pipe whose reader has gone must fail with EPIPE, not end us.
    ::signal(SIGPIPE, SIG_IGN);
    std::unique_ptr<PipedProcess> process(new PipedProcess);
    process->native_ = std::make_unique<Native>();
    Native& native = *process->native_;

    int pipes[kInputCount][2] = {{-1, -1}, {-1, -1}};
    for (auto& pipe : pipes) {
        if (::pipe2(pipe, O_CLOEXEC) != 0) {
            *error = std::string("cannot make pipes for ") + program + ": " + std::strerror(errno);
            for (auto& made : pipes) {
                closeFd(made[0]);
                closeFd(made[1]);
            }
            return nullptr;
        }
    }
    // Above the fds the child's are moved to, so that no move overwrites another's source.
    int childInputs[kInputCount];
    for (int i = 0; i < kInputCount; ++i) {
        childInputs[i] = ::fcntl(pipes[i][0], F_DUPFD_CLOEXEC, 10);
        ::close(pipes[i][0]);
        native.inputFds[i] = pipes[i][1];
        ::fcntl(native.inputFds[i], F_SETFL, O_NONBLOCK);
    }
    int childOutput = ::fcntl(outputFd, F_DUPFD_CLOEXEC, 10);

    std::vector<std::string> args = arguments;
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int i = 0; i < kInputCount; ++i) {
        posix_spawn_file_actions_adddup2(&actions, childInputs[i], kChildInputFds[i]);
    }
    posix_spawn_file_actions_adddup2(&actions, childOutput, kChildOutputFd);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Its own process group, so a Ctrl-C at the terminal reaches us alone and we
    // end the program ourselves; default signal handling and an empty mask in it.
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&defaults, signal);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(
        &attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    const int failed =
        ::posix_spawn(&native.pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    for (int& fd : childInputs) closeFd(fd);
    closeFd(childOutput);
    if (failed != 0) {
        native.pid = -1;
        *error = "cannot start " + program + ": " + std::strerror(failed);
        return nullptr;
    }
    return process;
}

PipedProcess::~PipedProcess() {
    kill();
    for (int& fd : native_->inputFds) closeFd(fd);
}

bool PipedProcess::write(int input, const uint8_t* data, size_t size, const StopCheck& stop) {
    const int fd = native_->inputFds[input];
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written > 0) {
            data += written;
            size -= static_cast<size_t>(written);
            continue;
        }
        if (written < 0 && errno != EAGAIN && errno != EINTR) return false;
        if (stop && stop()) return false;
        pollfd waiting{fd, POLLOUT, 0};
        ::poll(&waiting, 1, kPollMs);
    }
    return true;
}

void PipedProcess::closeInput(int input) {
    closeFd(native_->inputFds[input]);
}

bool PipedProcess::wait(std::string* error, const StopCheck& stop) {
    for (int& fd : native_->inputFds) closeFd(fd);
    int status = 0;
    for (;;) {
        const pid_t reaped = ::waitpid(native_->pid, &status, WNOHANG);
        if (reaped == native_->pid) break;
        if (reaped < 0 && errno != EINTR) {
            *error = std::string("could not be waited for: ") + std::strerror(errno);
            kill();
            return false;
        }
        if (stop && stop()) {
            kill();
            *error = "stopped";
            return false;
        }
        // A signal cuts the wait short.
        ::poll(nullptr, 0, kPollMs);
    }
    native_->pid = -1;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    if (WIFSIGNALED(status)) {
        *error = "was ended by signal " + std::to_string(WTERMSIG(status));
    } else {
        *error = "failed with status " + std::to_string(WEXITSTATUS(status));
    }
    return false;
}

void PipedProcess::kill() {
    if (native_ == nullptr) return;
    if (native_->pid > 0) {
        // The program leads a process group of its own: the whole group goes,
        // whatever the program started.
        ::kill(-native_->pid, SIGKILL);
        ::kill(native_->pid, SIGKILL);
        int status = 0;
        while (::waitpid(native_->pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    native_->pid = -1;
}

}  // namespace velmora
