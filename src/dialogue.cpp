#include "dialogue.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <istream>
#include <limits>
#include <ostream>

#include "report.h"

namespace sensor_layout {
namespace {

constexpr std::string_view kTitle = "Sensor Positioning for Rectangle Rooms";

struct Question {
    std::string_view prompt;
    std::string_view name;
    float RoomInput::*field;
};

constexpr Question kQuestions[] = {
    {"Input range of sensor (diameter): ", "range of sensor", &RoomInput::s},
    {"Input length of room: ", "length of room", &RoomInput::l},
    {"Input breath of room: ", "breadth of room", &RoomInput::b},
};

// One formatted extraction of a float. The target is assigned whenever the
// extraction assigns (a failed parse stores 0, an overflow the largest float
// with its sign); an extraction that meets the end of input or an already
// failed stream leaves it untouched.
ReadProblem readValue(std::istream& in, float& target) {
    // The extraction never produces nan, so nan afterwards means "not assigned".
    float value = std::numeric_limits<float>::quiet_NaN();
    in >> value;
    const bool assigned = !std::isnan(value);
    if (assigned) target = value;
    if (!in.fail()) return ReadProblem::None;
    if (!assigned) return ReadProblem::InputEnded;
    if (std::fabs(value) == std::numeric_limits<float>::max()) return ReadProblem::OutOfRange;
    return ReadProblem::NotANumber;
}

std::string_view describe(ReadProblem problem) {
    switch (problem) {
        case ReadProblem::InputEnded: return "the input ended";
        case ReadProblem::NotANumber: return "not a number";
        case ReadProblem::OutOfRange: return "out of range for a 32-bit float";
        case ReadProblem::None: break;
    }
    return "";
}

void reportEndlessList(std::ostream& diagnostics, std::string_view side, float count) {
    diagnostics << kProgramName << ": too many sensors along the " << side
                << " to list their positions (count " << formatNumber(count, 6) << ", at most "
                << static_cast<long long>(kLargestListableCount) << " can be listed)\n";
}

}  // namespace

void writeBanner(OutputBuffer& out) {
    out.put(kTitle);
    out.endLine();
    out.put(kRuleLine);
    out.endLine();
}

InputReading readInputs(std::istream& in, OutputBuffer& out) {
    InputReading reading;
    for (const Question& question : kQuestions) {
        out.put(question.prompt);
        // The prompt must be visible before the program waits for an answer.
        if (in.good()) out.flush();
        if (!out.good()) break;
        const ReadProblem problem = readValue(in, reading.input.*question.field);
        if (problem != ReadProblem::None && reading.problem == ReadProblem::None) {
            reading.problem = problem;
            reading.failedInput = question.name;
        }
    }
    return reading;
}

int runCalculator(std::istream& in, OutputBuffer& out, std::ostream& diagnostics) {
    writeBanner(out);
    const InputReading reading = out.good() ? readInputs(in, out) : InputReading{};
    if (out.good() && reading.problem != ReadProblem::None) {
        diagnostics << kProgramName << ": could not read the " << reading.failedInput << ": "
                    << describe(reading.problem) << '\n';
    }

    ReportOutcome outcome;
    if (out.good()) {
        const RoomLayout layout = computeLayout(reading.input);
        outcome = writeReport(out, layout);
        out.flush();
        if (out.good()) {
            if (!outcome.lengthListed) reportEndlessList(diagnostics, "length", layout.ln);
            if (!outcome.breadthListed) reportEndlessList(diagnostics, "breadth", layout.bn);
        }
    }

    if (!out.good()) {
        // A reader that went away is the usual end of a pipeline, not an error
        // worth a message; anything else lost output the user must hear about.
        if (out.error() != EPIPE) {
            diagnostics << kProgramName << ": cannot write to standard output: " << std::strerror(out.error())
                        << '\n';
        }
        return 1;
    }
    const bool complete =
        reading.problem == ReadProblem::None && outcome.lengthListed && outcome.breadthListed;
    return complete ? 0 : 1;
}

}  // namespace sensor_layout
