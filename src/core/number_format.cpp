#include "number_format.h"
#include "binary32.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "decimal_rounding.h"

namespace sensor_layout {
namespace {

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes exactly `count` decimal digits of `value`, zero-padded, at `out`.
void writePaddedDigits(char* out, std::uint64_t value, int count) {
    char* cursor = out + count;
    while (count >= 2) {
        cursor -= 2;
        std::memcpy(cursor, kDigitPairs + 2 * (value % 100), 2);
        value /= 100;
        count -= 2;
    }
    if (count == 1) *--cursor = static_cast<char>('0' + value % 10);
}

// Drops trailing zeros of a fraction, and its point if nothing is left after it.
char* trimFraction(char* end) {
    while (end[-1] == '0') --end;
    if (end[-1] == '.') --end;
    return end;
}

// Lays out `precision` rounded digits in fixed or exponent notation. Copies
// are whole 16-byte blocks, which compile to single moves instead of calls;
// what they write past the end of the number lies within kMaxNumberChars and
// is left as scratch.
char* writeRounded(char* out, bool negative, RoundedDecimal rounded, int precision, int exponentDigits) {
    constexpr int kBlock = 16;
    // Farthest a block copy reaches: sign, all digits and a point, then a block.
    static_assert(kMaxPrecision < kBlock && 1 + kMaxPrecision + 1 + kBlock <= kMaxNumberChars);
    char digits[2 * kBlock] = {};
    writePaddedDigits(digits, rounded.digits, precision);

    if (negative) *out++ = '-';
    const int exponent = rounded.exponent;
    if (exponent >= 0 && exponent < precision) {
        // Integer digits are all kept, trailing zeros too; the fraction is trimmed.
        const int integerDigits = exponent + 1;
        std::memcpy(out, digits, kBlock);
        if (integerDigits == precision) return out + precision;
        out[integerDigits] = '.';
        std::memcpy(out + integerDigits + 1, digits + integerDigits, kBlock);
        return trimFraction(out + precision + 1);
    }
    if (exponent < 0 && exponent >= -4) {
        std::memcpy(out, "0.000", 6);
        out += 1 - exponent;  // "0." and the zeros after the point
        std::memcpy(out, digits, kBlock);
        return trimFraction(out + precision);  // the first digit is not 0: trimming stops there
    }

    out[0] = digits[0];
    out[1] = '.';
    std::memcpy(out + 2, digits + 1, kBlock);
    out = trimFraction(out + precision + 1);
    *out++ = 'e';
    *out++ = exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    const int written = magnitude >= 10 ? 2 : 1;  // a binary32 exponent has at most two digits
    const int width = std::max(written, exponentDigits);
    writePaddedDigits(out, static_cast<std::uint64_t>(magnitude), width);
    return out + width;
}

char* writeText(char* out, const char* text, std::size_t length) {
    std::memcpy(out, text, length);
    return out + length;
}

}  // namespace

char* writeNumber(char* out, float value, int precision, int exponentDigits) {
    precision = std::clamp(precision, kMinPrecision, kMaxPrecision);
    exponentDigits = std::clamp(exponentDigits, 1, kMaxExponentDigits);
    const std::uint32_t bits = binary32::bitsOf(value);
    const bool negative = (bits >> 31) != 0;
    const std::uint32_t magnitudeBits = bits & binary32::kMagnitudeMask;
    if (magnitudeBits > binary32::kInfinityBits) return writeText(out, "nan", 3);  // never signed
    if (magnitudeBits == binary32::kInfinityBits) {
        return negative ? writeText(out, "-inf", 4) : writeText(out, "inf", 3);
    }

    const float magnitude = binary32::floatOf(magnitudeBits);
    RoundedDecimal rounded;
    if (magnitudeBits != 0 && !roundByIntegers(magnitudeBits, magnitude, precision, rounded)) {
        rounded = roundExactly(magnitudeBits, precision);
    }
    return writeRounded(out, negative, rounded, precision, exponentDigits);
}

}  // namespace sensor_layout
