// Exact decimal text for binary32 floats, in the calculator's own format:
// %g-style significant digits, trailing zeros dropped, exponents with a
// sign and at least three digits (or two, on request), nan never signed.
#pragma once

namespace sensor_layout {

// Enough room for any number this formatter writes, at any precision it accepts.
inline constexpr int kMaxNumberChars = 32;

// Precisions outside this range are clamped into it.
inline constexpr int kMinPrecision = 1;
inline constexpr int kMaxPrecision = 17;
inline constexpr int kMaxExponentDigits = 8;

// Writes `value` rounded from its exact binary value to `precision`
// significant digits (ties to even) at `out`, and returns the end of what it
// wrote; at most kMaxNumberChars characters, no terminating NUL.
// `exponentDigits` is the least number of digits after the exponent's sign.
char* writeNumber(char* out, float value, int precision, int exponentDigits);

}  // namespace sensor_layout
