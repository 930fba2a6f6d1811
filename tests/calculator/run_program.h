// Runs the sensor-layout executable as a child process with a given standard
// input, environment and standard output, and collects what it wrote.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sensor_layout::testing {

enum class StandardOutput {
    Captured,     // a pipe read by the test
    DevFull,      // every write fails with ENOSPC
    Closed,       // descriptor 1 is not open
    BrokenPipe,   // a pipe whose reader is gone
    LimitedFile,  // a file that cannot grow past fileSizeLimit bytes, like a disk filling up
    Terminal,     // the same pseudo terminal as standard error (which must be Terminal too)
    DevNull
};

enum class StandardError {
    Captured,    // a pipe read by the test
    IntoOutput,  // the same pipe as standard output, as with 2>&1
    Terminal     // a pseudo terminal, read by the test
};

enum class StandardInput {
    FromText,  // the given text through a pipe
    Closed,    // descriptor 0 is not open
    Folder     // descriptor 0 is open on a folder, which cannot be read
};

struct ProgramRun {
    std::vector<std::string> arguments;
    std::string standardInput;
    StandardInput inputKind = StandardInput::FromText;
    StandardOutput outputKind = StandardOutput::Captured;
    StandardError errorKind = StandardError::Captured;
    bool ignoreSigpipe = false;
    long fileSizeLimit = 0;  // for StandardOutput::LimitedFile
    // Variables added to (value) or removed from (nullopt) the environment.
    std::vector<std::pair<std::string, std::optional<std::string>>> environment;
};

struct ProgramResult {
    std::string standardOutput;  // for LimitedFile, what reached the file
    std::string standardError;   // for Terminal, what the terminal received
    int exitStatus = -1;         // -1 when killed by a signal
    int signal = 0;
};

ProgramResult runProgram(const ProgramRun& run);

// Whether the program under test is a Windows build run through an emulator,
// where there are no signals such as SIGPIPE.
bool programIsForWindows();

}  // namespace sensor_layout::testing
