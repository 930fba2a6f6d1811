#include "report.h"

#include <cstdlib>

#include "number_format.h"

namespace sensor_layout {
namespace {

constexpr std::string_view kTotalLabel = "Total number of sensors required: ";
constexpr std::string_view kLengthText = " number of sensors required for length at intervals of ";
constexpr std::string_view kBreadthText = " number of sensors required for breath at intervals of ";
constexpr std::string_view kUnit = "m";
constexpr std::string_view kListStart = "at ";
constexpr std::string_view kListSeparator = ", ";
constexpr char kIndent = '\t';

// The stream's default precision, which holds up to the length count; from
// the length spacing on the report has switched to four digits.
constexpr int kCountPrecision = 6;
constexpr int kDetailPrecision = 4;

void putNumber(OutputBuffer& out, float value, int precision, int exponentDigits) {
    char* at = out.reserve(kMaxNumberChars);
    out.commit(writeNumber(at, value, precision, exponentDigits));
}

void putPositions(OutputBuffer& out, float count, float spacing, int exponentDigits) {
    // One position at a time straight into the buffer: memory stays flat
    // however long the list is.
    constexpr std::size_t kItemRoom = kListSeparator.size() + kMaxNumberChars + kUnit.size();
    out.put(kIndent);
    out.put(kListStart);
    ListNumberWriter numbers(kDetailPrecision, exponentDigits);
    bool first = true;
    for (const float position : sidePositions(count, spacing)) {
        char* at = out.reserve(kItemRoom);
        if (!out.good()) break;
        if (!first) {
            *at++ = kListSeparator[0];
            *at++ = kListSeparator[1];
        }
        first = false;
        at = numbers.write(at, position);
        *at++ = kUnit[0];
        out.commit(at);
    }
    out.endLine();
}

// A side's line of count and spacing, then its positions unless the list
// would never end. Returns whether the positions were listed.
bool writeSide(OutputBuffer& out, float count, int countPrecision, std::string_view text, float spacing,
               int exponentDigits) {
    out.put(kIndent);
    putNumber(out, count, countPrecision, exponentDigits);
    out.put(text);
    putNumber(out, spacing, kDetailPrecision, exponentDigits);
    out.put(kUnit);
    out.endLine();
    if (positionsAreEndless(count)) return false;
    putPositions(out, count, spacing, exponentDigits);
    return true;
}

}  // namespace

int exponentDigitsFromEnvironment() {
    const char* setting = std::getenv("PRINTF_EXPONENT_DIGITS");
    if (setting != nullptr && setting[0] >= '0' && setting[0] <= '2') return 2;
    return 3;
}

std::string formatNumber(float value, int precision) {
    char text[kMaxNumberChars];
    char* end = writeNumber(text, value, precision, exponentDigitsFromEnvironment());
    return std::string(text, end);
}

ReportOutcome writeReport(OutputBuffer& out, const RoomLayout& layout) {
    // The environment does not change while the report is written, so one
    // look serves every number in it.
    const int exponentDigits = exponentDigitsFromEnvironment();
    ReportOutcome outcome;

    out.put(kRuleLine);
    out.endLine();

    out.put(kTotalLabel);
    putNumber(out, layout.tn, kCountPrecision, exponentDigits);
    out.endLine();

    // The length count still has the stream's default six digits; the report
    // switches to four at the length spacing, so the breadth count has four.
    outcome.lengthListed = writeSide(out, layout.ln, kCountPrecision, kLengthText, layout.ls, exponentDigits);
    outcome.breadthListed =
        writeSide(out, layout.bn, kDetailPrecision, kBreadthText, layout.bs, exponentDigits);
    return outcome;
}

}  // namespace sensor_layout
