// The report's number format as a person sees it: how many significant
// digits each figure gets, and the exponent width the environment asks for.
#pragma once

#include <string>

namespace sensor_layout {

// The output stream's default precision, which holds for the total and the
// length count; the report switches to four digits at the length spacing,
// so the spacings, every position and the breadth count have four.
inline constexpr int kCountPrecision = 6;
inline constexpr int kDetailPrecision = 4;

// Least number of exponent digits: 2 when PRINTF_EXPONENT_DIGITS is set and
// starts with 0, 1 or 2; otherwise 3.
int exponentDigitsFromEnvironment();

// The text of `value` at `precision` significant digits in the report's
// number format, exponent width as PRINTF_EXPONENT_DIGITS says.
std::string formatNumber(float value, int precision);

}  // namespace sensor_layout
