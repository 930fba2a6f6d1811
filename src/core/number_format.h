// Exact decimal text for binary32 floats, in the calculator's own format:
// %g-style significant digits, trailing zeros dropped, exponents with a
// sign and at least three digits (or two, on request), nan never signed.
#pragma once

#include <cstdint>
#include <cstring>

namespace sensor_layout {

// Room the formatter needs at its output: any number it writes is shorter,
// and it may use the rest of this room as scratch.
inline constexpr int kMaxNumberChars = 32;

// Precisions outside this range are clamped into it.
inline constexpr int kMinPrecision = 1;
inline constexpr int kMaxPrecision = 9;  // enough to tell every float apart
inline constexpr int kMaxExponentDigits = 8;

// Writes `value` rounded from its exact binary value to `precision`
// significant digits (ties to even) at `out`, and returns the end of the
// number; no terminating NUL. `out` must have kMaxNumberChars bytes of room.
// `exponentDigits` is the least number of digits after the exponent's sign.
char* writeNumber(char* out, float value, int precision, int exponentDigits);

}  // namespace sensor_layout
