// The console dialogue: banner, three prompts and reads, then the report.
#pragma once

#include <iosfwd>
#include <string_view>

#include "layout.h"
#include "output.h"

namespace sensor_layout {

inline constexpr std::string_view kProgramName = "sensor-layout";

enum class ReadProblem { None, InputEnded, NotANumber, OutOfRange };

// The inputs as read, and the first one that could not be read, if any.
// Inputs never assigned keep their initial value 0.
struct InputReading {
    RoomInput input;
    ReadProblem problem = ReadProblem::None;
    // Human name of the first input that could not be read; empty if none.
    std::string_view failedInput;
};

void writeBanner(OutputBuffer& out);

// Prompts for and reads range, length and breadth. Pending output is flushed
// before every read made while `in` is still good, so each prompt is on
// screen before the program waits. A failed read leaves `in` failed; later
// prompts are still written but nothing more is read. Reading stops at once
// if `out` can no longer be written.
InputReading readInputs(std::istream& in, OutputBuffer& out);

// The whole program on the given streams; returns the exit status: 0 only
// when every input was read, the whole report was written and every position
// list was finite.
int runCalculator(std::istream& in, OutputBuffer& out, std::ostream& diagnostics);

}  // namespace sensor_layout
