#include "run_program.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef SENSOR_LAYOUT_PROGRAM
#error "SENSOR_LAYOUT_PROGRAM must name the executable under test"
#endif

namespace sensor_layout::testing {
namespace {

void check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

// Sends `input` and gathers both outputs at once, so that neither side can
// block on a full pipe.
void exchange(int inputFd, int outputFd, int errorFd, std::string_view input, ProgramResult& result) {
    std::size_t sent = 0;
    if (inputFd >= 0 && input.empty()) {
        close(inputFd);
        inputFd = -1;
    }
    while (inputFd >= 0 || outputFd >= 0 || errorFd >= 0) {
        pollfd fds[3] = {{inputFd, POLLOUT, 0}, {outputFd, POLLIN, 0}, {errorFd, POLLIN, 0}};
        if (poll(fds, 3, -1) < 0) {
            check(errno == EINTR, "poll");
            continue;
        }
        if (inputFd >= 0 && fds[0].revents != 0) {
            const ssize_t n = write(inputFd, input.data() + sent, input.size() - sent);
            if (n > 0) sent += static_cast<std::size_t>(n);
            if (n < 0 || sent == input.size()) {
                close(inputFd);
                inputFd = -1;
            }
        }
        int* readable[2] = {&outputFd, &errorFd};
        std::string* targets[2] = {&result.standardOutput, &result.standardError};
        for (int i = 0; i < 2; ++i) {
            if (*readable[i] < 0 || fds[i + 1].revents == 0) continue;
            char buffer[65536];
            const ssize_t n = read(*readable[i], buffer, sizeof buffer);
            if (n > 0) {
                targets[i]->append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                close(*readable[i]);
                *readable[i] = -1;
            }
        }
    }
}

std::string variableOr(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : fallback;
}

// Text whose lines all end in CR LF, as the expected texts write them: with
// LF alone. A line end without its CR is marked, so that it shows in a
// failed comparison.
std::string fromCrLf(const std::string& text) {
    std::string converted;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) converted += "<LF without CR>";
        converted += text[i];
    }
    return converted;
}

// An emulator such as Wine may add lines of its own about its own processes
// ("wine: ..."); they are not the program's. What the program wrote, its
// status and its output are still compared in full.
std::string withoutRunnerNotes(const std::string& text) {
    std::string kept;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string_view line(text.data() + start, end - start);
        if (line.substr(0, 6) != "wine: ") kept.append(line);
        start = end;
    }
    return kept;
}

// The child's environment: this process's, with the run's changes.
std::vector<std::string> childVariables(const ProgramRun& run) {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view variable(*entry);
        const std::string_view name = variable.substr(0, variable.find('='));
        bool replaced = false;
        for (const auto& change : run.environment) replaced = replaced || change.first == name;
        if (!replaced) variables.emplace_back(variable);
    }
    for (const auto& [name, value] : run.environment) {
        if (value) variables.push_back(name + "=" + *value);
    }
    return variables;
}

// What is started: the program, or a runner (such as an emulator) that is
// given the program, which may be another build's (a Windows .exe, say).
struct Command {
    std::string executable;
    std::vector<std::string> arguments;
};

Command commandFor(const ProgramRun& run) {
    const std::string program = variableOr("SENSOR_LAYOUT_PROGRAM_UNDER_TEST", SENSOR_LAYOUT_PROGRAM);
    const std::string runner = variableOr("SENSOR_LAYOUT_PROGRAM_RUNNER", "");
    Command command;
    command.executable = runner.empty() ? program : runner;
    command.arguments = runner.empty() ? std::vector<std::string>{"sensor-layout"}
                                       : std::vector<std::string>{runner, program};
    command.arguments.insert(command.arguments.end(), run.arguments.begin(), run.arguments.end());
    return command;
}

// A list of pointers into `strings` ending in a null pointer, as execve
// takes it; made before fork.
std::vector<char*> pointersTo(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 1);
    for (std::string& text : strings) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// The descriptors the parent made for the child's three streams.
struct ChildStreams {
    int input = -1;     // the pipe's reading end
    int output = -1;    // the pipe's writing end
    int error = -1;     // the pipe's writing end
    int terminal = -1;  // the pseudo terminal's slave
    int limitedFile = -1;
};

// In the child: descriptor `fd` opened on `path` for writing.
void redirect(const char* path, int fd) {
    const int opened = open(path, O_WRONLY);
    dup2(opened, fd);
    close(opened);
}

// In the child: its standard streams as the run asks. Only
// async-signal-safe calls.
void connectChild(const ProgramRun& run, const ChildStreams& streams) {
    if (run.inputKind == StandardInput::FromText) {
        dup2(streams.input, 0);
    } else if (run.inputKind == StandardInput::Folder) {
        const int folder = open("/", O_RDONLY);
        dup2(folder, 0);
        close(folder);
    } else {
        close(0);
    }
    switch (run.outputKind) {
        case StandardOutput::Captured:
        case StandardOutput::BrokenPipe: dup2(streams.output, 1); break;
        case StandardOutput::DevFull: redirect("/dev/full", 1); break;
        case StandardOutput::Closed: close(1); break;
        case StandardOutput::Terminal: dup2(streams.terminal, 1); break;
        case StandardOutput::DevNull: redirect("/dev/null", 1); break;
        case StandardOutput::LimitedFile: {
            dup2(streams.limitedFile, 1);
            const rlimit limit{static_cast<rlim_t>(run.fileSizeLimit),
                               static_cast<rlim_t>(run.fileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &limit);
            // Past the limit a write then fails with EFBIG instead of a signal.
            signal(SIGXFSZ, SIG_IGN);
            break;
        }
    }
    switch (run.errorKind) {
        case StandardError::Captured: dup2(streams.error, 2); break;
        case StandardError::IntoOutput: dup2(1, 2); break;
        case StandardError::Terminal: dup2(streams.terminal, 2); break;
    }
    signal(SIGPIPE, run.ignoreSigpipe ? SIG_IGN : SIG_DFL);
}

// The rest of what reached a file that stops growing at its limit, after
// the bytes `into` already holds.
void readLimitedFile(int file, std::string& into) {
    char buffer[65536];
    ssize_t n = 0;
    while ((n = pread(file, buffer, sizeof buffer, static_cast<off_t>(into.size()))) > 0) {
        into.append(buffer, static_cast<std::size_t>(n));
    }
    close(file);
}

}  // namespace

ProgramResult runProgram(const ProgramRun& run) {
    int inputPipe[2] = {-1, -1};
    int outputPipe[2] = {-1, -1};
    int errorPipe[2] = {-1, -1};
    if (run.inputKind == StandardInput::FromText) check(pipe2(inputPipe, O_CLOEXEC) == 0, "pipe");
    if (run.outputKind == StandardOutput::Captured || run.outputKind == StandardOutput::BrokenPipe) {
        check(pipe2(outputPipe, O_CLOEXEC) == 0, "pipe");
    }
    int terminal[2] = {-1, -1};  // the pseudo terminal's master and slave
    if (run.errorKind == StandardError::Terminal) {
        terminal[0] = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        check(terminal[0] >= 0, "posix_openpt");
        check(grantpt(terminal[0]) == 0 && unlockpt(terminal[0]) == 0, "grantpt");
        terminal[1] = open(ptsname(terminal[0]), O_RDWR | O_NOCTTY | O_CLOEXEC);
        check(terminal[1] >= 0, "open pseudo terminal");
    } else if (run.errorKind == StandardError::Captured) {
        check(pipe2(errorPipe, O_CLOEXEC) == 0, "pipe");
    }
    if (run.outputKind == StandardOutput::BrokenPipe) {
        close(outputPipe[0]);
        outputPipe[0] = -1;
    }

    // Built before fork: after it only async-signal-safe calls are made.
    std::vector<std::string> variables = childVariables(run);
    const std::vector<char*> environment = pointersTo(variables);
    Command command = commandFor(run);
    const std::vector<char*> arguments = pointersTo(command.arguments);
    const bool throughRunner = programIsForWindows();

    int limitedFile = -1;
    if (run.outputKind == StandardOutput::LimitedFile) {
        char path[] = "/tmp/sensor-layout-output-XXXXXX";
        limitedFile = mkstemp(path);
        check(limitedFile >= 0, "mkstemp");
        unlink(path);
    }

    const pid_t child = fork();
    check(child >= 0, "fork");
    if (child == 0) {
        // In the child: only async-signal-safe calls until exec, then _exit.
        connectChild(run, {inputPipe[0], outputPipe[1], errorPipe[1], terminal[1], limitedFile});
        execve(command.executable.c_str(), arguments.data(), environment.data());
        _exit(127);
    }

    for (int fd : {inputPipe[0], outputPipe[1], errorPipe[1], terminal[1]}) {
        if (fd >= 0) close(fd);
    }
    // Writing to a child that has stopped reading must not kill the test.
    signal(SIGPIPE, SIG_IGN);
    ProgramResult result;
    // A pseudo terminal's master reports an error, not an end of file, once
    // the child has closed the last descriptor of its slave: exchange treats
    // both alike.
    exchange(inputPipe[1], outputPipe[0], terminal[0] >= 0 ? terminal[0] : errorPipe[0], run.standardInput,
             result);

    int status = 0;
    while (waitpid(child, &status, 0) < 0) check(errno == EINTR, "waitpid");
    if (limitedFile >= 0) readLimitedFile(limitedFile, result.standardOutput);
    if (throughRunner) result.standardError = withoutRunnerNotes(result.standardError);
    if (variableOr("SENSOR_LAYOUT_LINE_END", "") == "crlf") {
        result.standardOutput = fromCrLf(result.standardOutput);
        result.standardError = fromCrLf(result.standardError);
    }
    if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    return result;
}

bool programIsForWindows() { return !variableOr("SENSOR_LAYOUT_PROGRAM_RUNNER", "").empty(); }

}  // namespace sensor_layout::testing
