#include <cstdint>

#include "binary32.h"
#include "decimal_exponent.h"
#include "decimal_rounding.h"
#include "power_of_ten_tables.h"

namespace sensor_layout {

namespace {

// Binary exponents (floor(log2 v)) the integer route covers; elsewhere the
// general route takes over. Within it, every product and divisor below fits
// in 64 bits.
constexpr int kFastLowestBinaryExponent = -40;
constexpr int kFastHighestBinaryExponent = 62;
constexpr int kFastLargestScale = 12;  // 10^12 * 2^24 < 2^64

}  // namespace

// Integer route for normal floats of moderate size: v = m * 2^e2 with a
// 24-bit m, scaled by 10^k so that exactly `precision` digits stand before
// the point, the rest kept as an exact remainder to round half to even.
// Returns false where the value is outside the range this route covers.
bool roundByIntegers(std::uint32_t magnitudeBits, float magnitude, int precision, RoundedDecimal& rounded) {
    const int biasedExponent = binary32::biasedExponent(magnitudeBits);
    const int binaryExponent = biasedExponent - binary32::kExponentBias;
    if (biasedExponent == 0 || binaryExponent < kFastLowestBinaryExponent ||
        binaryExponent > kFastHighestBinaryExponent) {
        return false;
    }
    const std::uint64_t significand = (magnitudeBits & binary32::kSignificandMask) | binary32::kImplicitBit;
    const int e2 = binaryExponent - binary32::kStoredSignificandBits;

    // floor(log10 v) is floor(binaryExponent * log10 2) or one more.
    int exponent = floorLog10OfPowerOfTwo(binaryExponent);
    if (magnitude >= kPowerOfTenCeilings[exponent + 1 - kFirstCeiling]) ++exponent;
    const int scale = precision - 1 - exponent;

    std::uint64_t digits = 0;
    bool roundUp = false;
    if (scale >= 0) {
        if (scale > kFastLargestScale) return false;
        const std::uint64_t scaled = significand * kPowersOfTen[scale];
        if (e2 >= 0) {
            digits = scaled << e2;
        } else {
            const int shift = -e2;
            digits = scaled >> shift;
            const std::uint64_t remainder = scaled & ((std::uint64_t{1} << shift) - 1);
            const std::uint64_t half = std::uint64_t{1} << (shift - 1);
            roundUp = remainder > half || (remainder == half && (digits & 1) != 0);
        }
    } else {
        // Fewer digits than the integer part has: divide the integer part by
        // 10^-scale; the remainder and the fraction bits decide the rounding.
        const int drop = -scale;
        const int shift = e2 < 0 ? -e2 : 0;
        const std::uint64_t integerPart = e2 >= 0 ? significand << e2 : significand >> shift;
        const std::uint64_t fraction = significand & ((std::uint64_t{1} << shift) - 1);
        digits = divideByPowerOfTen(integerPart, drop);
        const std::uint64_t remainder = integerPart - digits * kPowersOfTen[drop];
        // Twice the whole remainder against the divisor, both scaled by 2^shift.
        const std::uint64_t twiceRemainder = (remainder << (shift + 1)) + (fraction << 1);
        const std::uint64_t divisor = kPowersOfTen[drop] << shift;
        roundUp = twiceRemainder > divisor || (twiceRemainder == divisor && (digits & 1) != 0);
    }
    digits += roundUp ? 1 : 0;
    if (digits == kPowersOfTen[precision]) {  // 9.9995 -> 10.00: one more digit before the point
        digits = kPowersOfTen[precision - 1];
        ++exponent;
    }
    rounded = {digits, exponent};
    return true;
}

}  // namespace sensor_layout
