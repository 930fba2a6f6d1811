#include "report.h"

#include <cmath>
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

// Returns how many positions were written.
std::uint64_t putPositions(OutputBuffer& out, float count, float spacing, int exponentDigits,
                           std::string_view side, ListProgress* progress) {
    // One position at a time straight into the buffer: memory stays flat
    // however long the list is.
    constexpr std::size_t kItemRoom = kListSeparator.size() + kMaxNumberChars + kUnit.size();
    out.put(kIndent);
    out.put(kListStart);
    if (progress != nullptr) progress->start(side, expectedPositions(count));
    ListNumberWriter numbers(kDetailPrecision, exponentDigits);
    std::uint64_t written = 0;
    std::uint64_t nextProgress = ListProgress::kProgressStride;
    for (const float position : sidePositions(count, spacing)) {
        char* at = out.reserve(kItemRoom);
        if (!out.good()) break;
        if (written != 0) {
            *at++ = kListSeparator[0];
            *at++ = kListSeparator[1];
        }
        at = numbers.write(at, position);
        *at++ = kUnit[0];
        out.commit(at);
        if (++written == nextProgress) {
            if (progress != nullptr) progress->advance(written);
            nextProgress += ListProgress::kProgressStride;
        }
    }
    if (progress != nullptr) progress->finish();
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

std::uint64_t expectedPositions(float count) {
    if (!(count > 1.0f)) return 1;  // nan and counts up to 1 list one position
    if (positionsAreEndless(count)) return 0;
    return static_cast<std::uint64_t>(std::ceil(count));
}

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

    // The length count still has the stream's default six digits; the report
    // switches to four at the length spacing, so the breadth count has four.
    outcome.lengthListed = writeSide(out, layout.ln, kCountPrecision, kLengthText, layout.ls, exponentDigits,
                                     "length", progress, outcome.lengthPositions);
    outcome.breadthListed = writeSide(out, layout.bn, kDetailPrecision, kBreadthText, layout.bs,
                                      exponentDigits, "breadth", progress, outcome.breadthPositions);
    return outcome;
}

}  // namespace sensor_layout
