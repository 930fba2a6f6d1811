// How sensor-plan tells the user what went wrong: on standard error,
// prefixed with its name, with the status it exits with.
#pragma once

#include <string>

namespace sensor_layout {

inline constexpr const char* kProgram = "sensor-plan";
inline constexpr int kUsageError = 2;
inline constexpr int kOutputError = 1;

// Writes the message and returns `status`.
int fail(int status, const std::string& message);

// Writes the message and where to find help; returns kUsageError.
int usageError(const std::string& message);

// A file name in a message: quoted, with any byte a terminal would act on
// escaped, so that a name cannot write over the message.
std::string quotedPath(const std::string& path);

}  // namespace sensor_layout
