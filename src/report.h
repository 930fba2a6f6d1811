// The result block: totals, spacing and every position along both sides.
#pragma once

#include <string>
#include <string_view>

#include "layout.h"
#include "output.h"

namespace sensor_layout {

inline constexpr std::string_view kRuleLine =
    "____________________________________________________________________";

// Which position lines were written; a side whose list would never end is
// left out rather than looping for ever.
struct ReportOutcome {
    bool lengthListed = true;
    bool breadthListed = true;
};

// Writes the result block to `out`, ending every line with a flush. Stops
// listing positions as soon as `out` has failed.
ReportOutcome writeReport(OutputBuffer& out, const RoomLayout& layout);

// The text of `value` at `precision` significant digits in the report's
// number format, exponent width as PRINTF_EXPONENT_DIGITS says.
std::string formatNumber(float value, int precision);

// Least number of exponent digits: 2 when PRINTF_EXPONENT_DIGITS is set and
// starts with 0, 1 or 2; otherwise 3.
int exponentDigitsFromEnvironment();

}  // namespace sensor_layout
