#include <bit>
#include <cstdint>

#include "binary32.h"
#include "decimal_exponent.h"
#include "decimal_rounding.h"
#include "power_of_ten_tables.h"
#include "wide_integer.h"

namespace sensor_layout {

// `significand` x 2^binaryExponent x 10^scale, its integer part and where the
// part dropped stands against one half.
namespace {

struct Truncated {
    std::uint64_t integer = 0;
    int halfComparison = 0;  // -1 below one half, 0 exactly one half, 1 above
};

Truncated truncateScaled(std::uint32_t significand, int binaryExponent, int scale) {
    WideInteger value(significand);
    if (scale > 0) value.multiplyByPowerOfTen(scale);
    if (binaryExponent > 0) value.shiftLeft(binaryExponent);
    // The part dropped is judged by its leading digit in the base of the
    // last division (2 or 10) and whether anything below that digit is
    // nonzero.
    std::uint32_t lastDropped = 0;
    std::uint32_t lastBase = 0;
    bool anyBelow = false;
    if (binaryExponent < 0) {
        const int shift = -binaryExponent;
        lastDropped = value.bit(shift - 1) ? 1 : 0;
        lastBase = 2;
        anyBelow = value.anyBitBelow(shift - 1);
        value.shiftRight(shift);
    }
    if (scale < 0) {
        // All but the last digit in large steps: only whether they are zero counts.
        anyBelow = anyBelow || lastDropped != 0;
        const int drop = -scale - 1;
        for (int step = 0; step < drop / 9; ++step) anyBelow = value.divideBy(1000000000U) != 0 || anyBelow;
        const int rest = drop % 9;
        if (rest > 0)
            anyBelow = value.divideBy(static_cast<std::uint32_t>(kPowersOfTen[rest])) != 0 || anyBelow;
        lastDropped = value.divideBy(10);
        lastBase = 10;
    }
    Truncated truncated{value.low64(), -1};
    if (lastBase != 0) {
        const std::uint32_t twice = 2 * lastDropped;
        truncated.halfComparison = twice > lastBase ? 1 : twice < lastBase ? -1 : anyBelow ? 1 : 0;
    }
    return truncated;
}

}  // namespace

// General route, for every finite nonzero float: the exact value in big
// integers, so no platform conversion is needed. Slow, and rarely taken.
RoundedDecimal roundExactly(std::uint32_t magnitudeBits, int precision) {
    const int biasedExponent = binary32::biasedExponent(magnitudeBits);
    std::uint32_t significand = magnitudeBits & binary32::kSignificandMask;
    int binaryExponent = binary32::kLeastExponent;  // subnormal
    if (biasedExponent != 0) {
        significand |= binary32::kImplicitBit;
        binaryExponent = biasedExponent - binary32::kSignificandScale;
    }
    // v lies in [2^top, 2^(top+1)), so floor(log10 v) is floor(top log10 2)
    // or one more; the truncated digits show which.
    const int top = binaryExponent + static_cast<int>(std::bit_width(significand)) - 1;
    int exponent = floorLog10OfPowerOfTwo(top);
    Truncated truncated;
    for (;;) {
        truncated = truncateScaled(significand, binaryExponent, precision - 1 - exponent);
        if (truncated.integer >= kPowersOfTen[precision]) {
            ++exponent;
        } else if (truncated.integer < kPowersOfTen[precision - 1]) {
            --exponent;
        } else {
            break;
        }
    }
    std::uint64_t digits = truncated.integer;
    if (truncated.halfComparison > 0 || (truncated.halfComparison == 0 && (digits & 1) != 0)) ++digits;
    if (digits == kPowersOfTen[precision]) {
        digits = kPowersOfTen[precision - 1];
        ++exponent;
    }
    return {digits, exponent};
}

}  // namespace sensor_layout
