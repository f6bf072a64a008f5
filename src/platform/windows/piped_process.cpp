// PipedProcess with CreateProcessW: both inputs are named pipes we serve with
// overlapped writes (so that a wait for the program can be given up); input 0
// reaches the program as its standard input, input 1 by the pipe's name. The
// output file is passed by its name.
#include "platform/piped_process.h"

#include <windows.h>

#include <algorithm>
#include <filesystem>

#include "platform/executable_path.h"
#include "platform/windows/wide_text.h"

namespace velmora {
namespace {

// How often a write that waits for the program asks whether to give up.
constexpr DWORD kPollMs = 100;
constexpr DWORD kPipeBufferBytes = 1 << 20;

std::wstring pipeName(int input) {
    return L"\\\\.\\pipe\\velmora-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
           std::to_wstring(input);
}

// One argument quoted the way the program's C runtime splits its command line.
std::wstring quoteArgument(const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        return argument;
    }
    std::wstring quoted = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled, and the quote escaped.
        quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, L'\\');
    return quoted + L"\"";
}

void closeHandle(HANDLE& handle) {
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    handle = nullptr;
}

}  // namespace

struct PipedProcess::Native {
    HANDLE process = nullptr;
    HANDLE inputs[kInputCount] = {nullptr, nullptr};  // our (server) ends
    HANDLE events[kInputCount] = {nullptr, nullptr};  // for the overlapped writes
    bool connected[kInputCount] = {false, false};

    bool exited() const {
        return process == nullptr || WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    }

    // Waits for an overlapped operation on input i; false when the program
    // went away or stop said so (the operation is then cancelled).
    bool finish(int i, OVERLAPPED& overlapped, DWORD* transferred, const StopCheck& stop) {
        for (;;) {
            if (GetOverlappedResult(inputs[i], &overlapped, transferred, FALSE)) return true;
            if (GetLastError() != ERROR_IO_INCOMPLETE) return false;
            if ((stop && stop()) || exited()) {
                CancelIoEx(inputs[i], &overlapped);
                GetOverlappedResult(inputs[i], &overlapped, transferred, TRUE);
                return false;
            }
            WaitForSingleObject(events[i], kPollMs);
        }
    }
};

std::optional<std::string> PipedProcess::find(const std::string& name) {
    const std::wstring program = widen(name) + L".exe";
    // Beside the executable first: where a user who unpacked the zip puts it.
    const std::string folder = executableFolder();
    if (!folder.empty()) {
        const std::filesystem::path beside = std::filesystem::path(widen(folder)) / program;
        const DWORD attributes = GetFileAttributesW(beside.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            return narrow(beside.wstring());
        }
    }
    const DWORD length = GetEnvironmentVariableW(L"PATH", nullptr, 0);
    if (length == 0) return std::nullopt;
    std::wstring path(length, L'\0');
    path.resize(GetEnvironmentVariableW(L"PATH", path.data(), length));
    size_t begin = 0;
    while (begin <= path.size()) {
        size_t end = path.find(L';', begin);
        if (end == std::wstring::npos) end = path.size();
        if (end > begin) {
            const std::filesystem::path candidate =
                std::filesystem::path(path.substr(begin, end - begin)) / program;
            const DWORD attributes = GetFileAttributesW(candidate.c_str());
            if (attributes != INVALID_FILE_ATTRIBUTES &&
                (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
                return narrow(candidate.wstring());
            }
        }
        begin = end + 1;
    }
    return std::nullopt;
}

std::string PipedProcess::inputName(int input) {
    return input == 0 ? std::string("pipe:0") : "file:" + narrow(pipeName(input));
}

std::string PipedProcess::outputName(int, const std::string& outputPath) {
    return "file:" + outputPath;
}

std::unique_ptr<PipedProcess> PipedProcess::start(const std::string& program,
                                                  const std::vector<std::string>& arguments, int,
                                                  std::string* error) {
    std::unique_ptr<PipedProcess> process(new PipedProcess);
    process->native_ = std::make_unique<Native>();
    Native& native = *process->native_;
    for (int i = 0; i < kInputCount; ++i) {
        native.inputs[i] = CreateNamedPipeW(
            pipeName(i).c_str(),
            PIPE_ACCESS_OUTBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
            PIPE_TYPE_BYTE | PIPE_WAIT, 1, kPipeBufferBytes, 0, 0, nullptr);
        native.events[i] = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        if (native.inputs[i] == INVALID_HANDLE_VALUE || native.events[i] == nullptr) {
            native.inputs[i] = nullptr;
            *error = "cannot make pipes for " + program + ": " + windowsErrorText(GetLastError());
            return nullptr;
        }
    }
    // Standard input: the first pipe's other end, opened here and inherited.
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE childInput =
        CreateFileW(pipeName(0).c_str(), GENERIC_READ, 0, &inherited, OPEN_EXISTING, 0, nullptr);
    if (childInput == INVALID_HANDLE_VALUE) {
        *error = "cannot make pipes for " + program + ": " + windowsErrorText(GetLastError());
        return nullptr;
    }
    native.connected[0] = true;

    std::wstring commandLine = quoteArgument(widen(program));
    for (const std::string& argument : arguments)
        commandLine += L" " + quoteArgument(widen(argument));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = childInput;
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION started{};
    // A process group of its own: a Ctrl-C at the console reaches us alone and we
    // end the program ourselves.
    const BOOL ok =
        CreateProcessW(widen(program).c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                       CREATE_NEW_PROCESS_GROUP, nullptr, nullptr, &startup, &started);
    const DWORD code = GetLastError();
    CloseHandle(childInput);
    if (!ok) {
        *error = "cannot start " + program + ": " + windowsErrorText(code);
        return nullptr;
    }
    CloseHandle(started.hThread);
    native.process = started.hProcess;
    return process;
}

PipedProcess::~PipedProcess() {
    kill();
    closeHandle(native_->process);
    for (int i = 0; i < kInputCount; ++i) {
        closeHandle(native_->inputs[i]);
        closeHandle(native_->events[i]);
    }
}

bool PipedProcess::write(int input, const uint8_t* data, size_t size, const StopCheck& stop) {
    Native& native = *native_;
    if (native.inputs[input] == nullptr) return false;
    OVERLAPPED overlapped{};
    overlapped.hEvent = native.events[input];
    DWORD transferred = 0;
    // The program opens the named pipe when it gets to it.
    if (!native.connected[input]) {
        ResetEvent(overlapped.hEvent);
        if (!ConnectNamedPipe(native.inputs[input], &overlapped)) {
            const DWORD code = GetLastError();
            if (code == ERROR_IO_PENDING) {
                if (!native.finish(input, overlapped, &transferred, stop)) return false;
            } else if (code != ERROR_PIPE_CONNECTED) {
                return false;
            }
        }
        native.connected[input] = true;
    }
    while (size > 0) {
        overlapped = OVERLAPPED{};
        overlapped.hEvent = native.events[input];
        ResetEvent(overlapped.hEvent);
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(size, kPipeBufferBytes));
        if (!WriteFile(native.inputs[input], data, chunk, nullptr, &overlapped) &&
            GetLastError() != ERROR_IO_PENDING) {
            return false;
        }
        if (!native.finish(input, overlapped, &transferred, stop)) return false;
        data += transferred;
        size -= transferred;
    }
    return true;
}

void PipedProcess::closeInput(int input) {
    Native& native = *native_;
    if (native.inputs[input] == nullptr) return;
    if (native.connected[input]) FlushFileBuffers(native.inputs[input]);
    closeHandle(native.inputs[input]);
}

bool PipedProcess::wait(std::string* error, const StopCheck& stop) {
    for (int i = 0; i < kInputCount; ++i) closeInput(i);
    while (WaitForSingleObject(native_->process, kPollMs) == WAIT_TIMEOUT) {
        if (stop && stop()) {
            kill();
            closeHandle(native_->process);
            *error = "stopped";
            return false;
        }
    }
    DWORD status = 1;
    GetExitCodeProcess(native_->process, &status);
    closeHandle(native_->process);
    if (status == 0) return true;
    *error = "failed with status " + std::to_string(status);
    return false;
}

void PipedProcess::kill() {
    if (native_ == nullptr || native_->process == nullptr) return;
    // The handle stays open: a write waiting on the program sees it has exited.
    TerminateProcess(native_->process, 1);
    WaitForSingleObject(native_->process, INFINITE);
}

}  // namespace velmora
