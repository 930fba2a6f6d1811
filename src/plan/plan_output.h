// Writing one run's output: to standard output or -o's file, which is
// replaced only when the whole run succeeds.
#pragma once

#include <functional>
#include <string>

#include "output.h"
#include "progress.h"
#include "terminal_progress.h"

namespace sensor_layout {

// Writes a whole output; returns false when the output would not be what
// was asked for even if every byte reached it (a schedule that changed).
using Writer = std::function<bool(OutputBuffer&, ListProgress*)>;

// Opens the target (before `work`, so that a target that cannot be written
// is refused before any work), runs `work`, which gives the writer or a
// status to stop with, and writes. Only a complete run replaces -o's file.
int writeOutput(const std::string& path, const std::function<int(Writer&)>& work,
                const ProgressStyle& style = {});

}  // namespace sensor_layout
