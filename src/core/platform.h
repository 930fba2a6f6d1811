// The few operating-system calls the program makes, behind one small
// interface, so that everything else is portable C++.
#pragma once

#include <cstddef>
#include <string>

namespace sensor_layout::platform {

inline constexpr int kStandardInput = 0;
inline constexpr int kStandardOutput = 1;
inline constexpr int kStandardError = 2;

struct WriteResult {
    std::size_t written = 0;
    // 0 on success; otherwise an errno value. A pipe whose reader has gone
    // away is always EPIPE, whatever the platform calls it.
    int error = 0;
};

// One write of at most `size` bytes to the descriptor; may write fewer. On
// Windows a text-mode descriptor turns each newline into CR LF.
WriteResult writeSome(int fd, const char* data, std::size_t size);

struct ReadResult {
    std::size_t read = 0;  // 0 with no error: the end of the input
    int error = 0;
};

// One read of at most `size` bytes from the descriptor; returns what is
// there (a line, on a terminal) without waiting for the rest. On Windows a
// text-mode descriptor turns CR LF into a newline.
ReadResult readSome(int fd, char* data, std::size_t size);

// Whether the descriptor is a terminal (a console on Windows).
bool isTerminal(int fd);

// The system's text for an errno value.
std::string errorText(int error);

// A file being written for a path the user named. A regular file (or a path
// that names none yet) gets a new file of a unique name in the same folder,
// which replaces it only when complete; a device, a FIFO or a terminal is
// written in place, since renaming over it would replace it. Symbolic links
// are followed to the file they name, which is the one replaced.
struct ReplacementFile {
    int fd = -1;
    std::string temporary;    // empty when written in place
    std::string destination;  // what the finished file is renamed to
};

struct OpenedReplacement {
    ReplacementFile file;
    int error = 0;  // 0 when `file` is open; otherwise an errno value
    // What failed, for the message: "" when the target itself could not be
    // opened or examined, else a few words such as "it is read-only".
    std::string problem;
};

// Opens the file that will stand at `path`. The new file gets the mode (and,
// where allowed, the owner) of the file it replaces, or the usual mode for a
// new file. Until it is committed or abandoned, an interrupt, a termination
// or a hang-up removes it before the program ends.
OpenedReplacement openReplacement(const std::string& path);

// Makes the written file durable and puts it in place; 0 or an errno value.
// On failure the temporary file is removed and the old file stays as it was.
int commitReplacement(ReplacementFile& file);

// Closes and removes what was written, leaving the target as it was.
void abandonReplacement(ReplacementFile& file);

}  // namespace sensor_layout::platform
