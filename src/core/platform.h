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

// Whether the descriptor is open. A closed standard descriptor must be
// noticed before any file is opened, which would take its number.
bool isOpen(int fd);

// Whether the two paths name one file that exists (the same device and
// file, through links or other spellings of the path).
bool sameFile(const std::string& first, const std::string& second);

// The system's text for an errno value.
std::string errorText(int error);

// Whether the path names a regular file that exists (through links).
bool isRegularFile(const std::string& path);

// The path of a file named `name` in the folder that holds the file at
// `path`: "plans/level.geojson" for "plans/unit.geojson".
std::string besideFile(const std::string& path, const std::string& name);

// Reads standard input's bytes as they are from here on: on Windows its
// text mode would turn CR LF into a newline and end the input at a ^Z,
// which an archive's bytes hold. Nothing elsewhere.
void readStandardInputAsBytes();

// The day the file was last changed, YYYY-MM-DD in UTC, or "" when it
// cannot be told (no such file, or not one the system gives a time for).
std::string modifiedOn(const std::string& path);

}  // namespace sensor_layout::platform
