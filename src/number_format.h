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

// The shortest text in the same style (exponents with as few digits as they
// need) that reads back as exactly `value`: for data files, where every bit
// of the float must survive. `out` must have kMaxNumberChars bytes of room.
char* writeShortestNumber(char* out, float value);

// The smallest float above the positive `magnitude` whose text at
// `precision` differs from its text; every float from `magnitude` up to just
// below it is written alike. 0 where that is not worked out cheaply.
float firstMagnitudeWithOtherText(float magnitude, int precision);

// A number rounded to `precision` digits: d.ddd x 10^exponent, `digits` holding
// exactly `precision` of them (0 for zero).
struct RoundedDecimal {
    std::uint64_t digits = 0;
    int exponent = 0;
    friend bool operator==(const RoundedDecimal&, const RoundedDecimal&) = default;
};

// Writes the numbers of a list with the same text as writeNumber, faster when
// neighbours share their text, as they do in long, finely spaced position
// lists. Once a number's text has come twice in a row, it works out the
// first float farther from zero whose text differs; every later number
// between the two is then written by copying the text, not formatting it
// again.
class ListNumberWriter {
public:
    ListNumberWriter(int precision, int exponentDigits);

    // As writeNumber(out, value, precision, exponentDigits).
    char* write(char* out, float value) {
        // A float comparison, not a test on the bits: a running sum then stays
        // in the floating-point registers from one position to the next.
        if (value >= repeatLow_ && value < repeatHigh_) {
            std::memcpy(out, text_, sizeof text_);
            return out + textLength_;
        }
        return writeAndRemember(out, value);
    }

private:
    char* writeAndRemember(char* out, float value);
    void forgetRepeats();

    int precision_;
    int exponentDigits_;
    // Floats in [repeatLow_, repeatHigh_) are written as text_; empty at first.
    float repeatLow_ = 1.0f;
    float repeatHigh_ = 0.0f;
    char text_[kMaxNumberChars] = {};
    int textLength_ = 0;
    // The last number written through the integer route, rounded, and its sign.
    RoundedDecimal last_;
    bool lastNegative_ = false;
    bool haveLast_ = false;
};

}  // namespace sensor_layout
