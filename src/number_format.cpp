#include "number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace sensor_layout {
namespace {

struct RoundedDecimal {
    // Exactly `precision` decimal digits (0 only for a zero value).
    std::uint64_t digits = 0;
    // Decimal exponent X of the rounded value, written d.ddd x 10^X.
    int exponent = 0;
};

// Exact rounding through the standard library: to_chars with a precision
// rounds the exact binary value half to even, for every float.
RoundedDecimal roundExactly(float magnitude, int precision) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, magnitude,
                                      std::chars_format::scientific, precision - 1);
    RoundedDecimal rounded;
    const char* cursor = text;
    for (; cursor != result.ptr && *cursor != 'e'; ++cursor) {
        if (*cursor != '.') {
            rounded.digits = rounded.digits * 10 + static_cast<std::uint64_t>(*cursor - '0');
        }
    }
    // cursor is at 'e'; the exponent follows with its sign.
    ++cursor;
    const bool negativeExponent = *cursor == '-';
    ++cursor;
    int exponent = 0;
    for (; cursor != result.ptr; ++cursor) exponent = exponent * 10 + (*cursor - '0');
    rounded.exponent = negativeExponent ? -exponent : exponent;
    return rounded;
}

char* writeDigits(char* out, const char* digits, int count) {
    std::memcpy(out, digits, static_cast<std::size_t>(count));
    return out + count;
}

// Lays out `precision` rounded digits in fixed or exponent notation.
char* writeRounded(char* out, bool negative, RoundedDecimal rounded, int precision,
                   int exponentDigits) {
    char digits[kMaxPrecision];
    std::uint64_t rest = rounded.digits;
    for (int i = precision - 1; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    }
    int significant = precision;
    while (significant > 1 && digits[significant - 1] == '0') --significant;

    if (negative) *out++ = '-';
    const int exponent = rounded.exponent;
    if (exponent >= -4 && exponent < precision) {
        if (exponent >= 0) {
            const int integerDigits = exponent + 1;
            out = writeDigits(out, digits, std::min(integerDigits, significant));
            for (int i = significant; i < integerDigits; ++i) *out++ = '0';
            if (significant > integerDigits) {
                *out++ = '.';
                out = writeDigits(out, digits + integerDigits, significant - integerDigits);
            }
        } else {
            *out++ = '0';
            *out++ = '.';
            for (int i = 0; i < -exponent - 1; ++i) *out++ = '0';
            out = writeDigits(out, digits, significant);
        }
        return out;
    }

    *out++ = digits[0];
    if (significant > 1) {
        *out++ = '.';
        out = writeDigits(out, digits + 1, significant - 1);
    }
    *out++ = 'e';
    *out++ = exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    char exponentText[8];
    int length = 0;
    for (int rest_ = magnitude; rest_ > 0 || length == 0; rest_ /= 10) {
        exponentText[length++] = static_cast<char>('0' + rest_ % 10);
    }
    for (int i = length; i < exponentDigits; ++i) *out++ = '0';
    while (length > 0) *out++ = exponentText[--length];
    return out;
}

}  // namespace

char* writeNumber(char* out, float value, int precision, int exponentDigits) {
    precision = std::clamp(precision, kMinPrecision, kMaxPrecision);
    exponentDigits = std::clamp(exponentDigits, 1, kMaxExponentDigits);
    if (std::isnan(value)) return writeDigits(out, "nan", 3);
    const bool negative = std::signbit(value);
    if (std::isinf(value)) return negative ? writeDigits(out, "-inf", 4) : writeDigits(out, "inf", 3);
    const float magnitude = std::fabs(value);
    const RoundedDecimal rounded =
        magnitude == 0.0f ? RoundedDecimal{} : roundExactly(magnitude, precision);
    return writeRounded(out, negative, rounded, precision, exponentDigits);
}

}  // namespace sensor_layout
