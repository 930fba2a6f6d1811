#include "report.h"

#include <cmath>

#include "list_writer.h"
#include "number_format.h"
#include "position_runs.h"
#include "report_numbers.h"

namespace sensor_layout {
namespace {

constexpr std::string_view kTotalLabel = "Total number of sensors required: ";
constexpr std::string_view kLengthText = " number of sensors required for length at intervals of ";
constexpr std::string_view kBreadthText = " number of sensors required for breath at intervals of ";
constexpr std::string_view kUnit = "m";
constexpr std::string_view kListStart = "at ";
constexpr char kIndent = '\t';

void putNumber(OutputBuffer& out, float value, int precision, int exponentDigits) {
    char* at = out.reserve(kMaxNumberChars);
    out.commit(writeNumber(at, value, precision, exponentDigits));
}

std::uint64_t putPositions(OutputBuffer& out, float count, float spacing, int exponentDigits,
                           std::string_view side, ListProgress* progress) {
    out.put(kIndent);
    out.put(kListStart);
    const std::uint64_t written = writePositionList(out, count, spacing, exponentDigits, side, progress);
    out.endLine();
    return written;
}

// A side's line of count and spacing, then its positions unless the list
// would never end. Returns whether the positions were listed.
bool writeSide(OutputBuffer& out, float count, int countPrecision, std::string_view text, float spacing,
               int exponentDigits, std::string_view side, ListProgress* progress, std::uint64_t& positions) {
    out.put(kIndent);
    putNumber(out, count, countPrecision, exponentDigits);
    out.put(text);
    putNumber(out, spacing, kDetailPrecision, exponentDigits);
    out.put(kUnit);
    out.endLine();
    if (positionsAreEndless(count)) return false;
    positions = putPositions(out, count, spacing, exponentDigits, side, progress);
    return true;
}

}  // namespace

ReportOutcome writeReport(OutputBuffer& out, const RoomLayout& layout, ListProgress* progress) {
    // The environment does not change while the report is written, so one
    // look serves every number in it.
    const int exponentDigits = exponentDigitsFromEnvironment();
    ReportOutcome outcome;

    out.put(kRuleLine);
    out.endLine();

    out.put(kTotalLabel);
    putNumber(out, layout.tn, kCountPrecision, exponentDigits);
    out.endLine();

    // The length count has the six digits of every figure before it; from
    // the length spacing on, the report writes four, the breadth count too.
    outcome.lengthListed = writeSide(out, layout.ln, kCountPrecision, kLengthText, layout.ls, exponentDigits,
                                     "length", progress, outcome.lengthPositions);
    outcome.breadthListed = writeSide(out, layout.bn, kDetailPrecision, kBreadthText, layout.bs,
                                      exponentDigits, "breadth", progress, outcome.breadthPositions);
    return outcome;
}

}  // namespace sensor_layout
