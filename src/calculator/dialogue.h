// The console dialogue: banner, three prompts and reads, then the report.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "layout.h"
#include "number_scanner.h"
#include "output.h"
#include "report.h"

namespace sensor_layout {

inline constexpr std::string_view kProgramName = "sensor-layout";

inline constexpr int kAnswerCount = 3;
inline constexpr int kNoFailure = -1;

// The inputs as read, and what happened at the first read that failed.
// Inputs never assigned keep their initial value 0.
struct InputReading {
    RoomInput input;
    // Index of the first answer that could not be read (0 range, 1 length,
    // 2 breadth), or kNoFailure.
    int failedAnswer = kNoFailure;
    ScannedNumber failure;
    // For a failure that took nothing: the characters it met.
    std::string met;
    bool metCut = false;

    bool complete() const { return failedAnswer == kNoFailure; }
};

void writeBanner(OutputBuffer& out);

// What the dialogue writes before the report when every answer is read: the
// banner and the three prompts.
std::string textBeforeReport();

// Prompts for and reads range, length and breadth. Pending output is flushed
// before every read made while `in` is still good, so each prompt is on
// screen before the program waits. A failed read leaves `in` failed; later
// prompts are still written (and not flushed) but nothing more is read.
// Reading stops at once if `out` can no longer be written.
InputReading readInputs(std::istream& in, OutputBuffer& out);

// What the user is told about a failed read, without the program's name.
std::string describeReadFailure(const InputReading& reading);

// What the user is told about position lists that were left out, a line
// each without the program's name; none when both were listed.
std::vector<std::string> describeUnlistedPositions(const RoomInput& input, const RoomLayout& layout,
                                                   const ReportOutcome& outcome);

// The whole program on the given streams; returns the exit status: 0 only
// when every input was read, the whole report was written and every position
// list was finite. Diagnostics follow everything written to `out`.
int runCalculator(std::istream& in, OutputBuffer& out, std::ostream& diagnostics,
                  ListProgress* progress = nullptr);

}  // namespace sensor_layout
