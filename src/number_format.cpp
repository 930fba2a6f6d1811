#include "number_format.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>

#include <fast_float/fast_float.h>

namespace sensor_layout {
namespace {

constexpr std::uint64_t kPowersOfTen[] = {
    1ULL,
    10ULL,
    100ULL,
    1000ULL,
    10000ULL,
    100000ULL,
    1000000ULL,
    10000000ULL,
    100000000ULL,
    1000000000ULL,
    10000000000ULL,
    100000000000ULL,
    1000000000000ULL,
    10000000000000ULL,
    100000000000000ULL,
    1000000000000000ULL,
    10000000000000000ULL,
    100000000000000000ULL,
    1000000000000000000ULL,
    10000000000000000000ULL,
};

// The smallest binary32 at or above 10^n, for n = kFirstCeiling... A float v
// is at least 10^n exactly when v >= kPowerOfTenCeilings[n - kFirstCeiling].
constexpr int kFirstCeiling = -13;
constexpr float kPowerOfTenCeilings[] = {
    0x1.c25c28p-44f,  // 10^-13
    0x1.19799ap-40f,  // 10^-12
    0x1.5fd8p-37f,    // 10^-11
    0x1.b7cdfep-34f,  // 10^-10
    0x1.12e0cp-30f,   // 10^-9
    0x1.5798fp-27f,   // 10^-8
    0x1.ad7f2ap-24f,  // 10^-7
    0x1.0c6f7cp-20f,  // 10^-6
    0x1.4f8b5ap-17f,  // 10^-5
    0x1.a36e3p-14f,   // 10^-4
    0x1.0624dep-10f,  // 10^-3
    0x1.47ae16p-7f,   // 10^-2
    0x1.99999ap-4f,   // 10^-1
    0x1.p+0f,         // 10^0
    0x1.4p+3f,        // 10^1
    0x1.9p+6f,        // 10^2
    0x1.f4p+9f,       // 10^3
    0x1.388p+13f,     // 10^4
    0x1.86ap+16f,     // 10^5
    0x1.e848p+19f,    // 10^6
    0x1.312dp+23f,    // 10^7
    0x1.7d784p+26f,   // 10^8
    0x1.dcd65p+29f,   // 10^9
    0x1.2a05f2p+33f,  // 10^10
    0x1.74877p+36f,   // 10^11
    0x1.d1a94cp+39f,  // 10^12
    0x1.2309dp+43f,   // 10^13
    0x1.6bcc42p+46f,  // 10^14
    0x1.c6bf54p+49f,  // 10^15
    0x1.1c3794p+53f,  // 10^16
    0x1.63457ap+56f,  // 10^17
    0x1.bc16d8p+59f,  // 10^18
    0x1.158e48p+63f,  // 10^19
};

// value / 10^power for power 1..19, each a division by a constant, which
// compiles to a multiplication rather than a hardware divide.
std::uint64_t divideByPowerOfTen(std::uint64_t value, int power) {
    switch (power) {
        case 1: return value / 10ULL;
        case 2: return value / 100ULL;
        case 3: return value / 1000ULL;
        case 4: return value / 10000ULL;
        case 5: return value / 100000ULL;
        case 6: return value / 1000000ULL;
        case 7: return value / 10000000ULL;
        case 8: return value / 100000000ULL;
        case 9: return value / 1000000000ULL;
        case 10: return value / 10000000000ULL;
        case 11: return value / 100000000000ULL;
        case 12: return value / 1000000000000ULL;
        case 13: return value / 10000000000000ULL;
        case 14: return value / 100000000000000ULL;
        case 15: return value / 1000000000000000ULL;
        case 16: return value / 10000000000000000ULL;
        case 17: return value / 100000000000000000ULL;
        case 18: return value / 1000000000000000000ULL;
        default: return value / 10000000000000000000ULL;
    }
}

// Binary exponents (floor(log2 v)) the integer route covers; elsewhere the
// general route takes over. Within it, every product and divisor below fits
// in 64 bits.
constexpr int kFastLowestBinaryExponent = -40;
constexpr int kFastHighestBinaryExponent = 62;
constexpr int kFastLargestScale = 12;  // 10^12 * 2^24 < 2^64

// Integer route for normal floats of moderate size: v = m * 2^e2 with a
// 24-bit m, scaled by 10^k so that exactly `precision` digits stand before
// the point, the rest kept as an exact remainder to round half to even.
// Returns false where the value is outside the range this route covers.
bool roundByIntegers(std::uint32_t magnitudeBits, float magnitude, int precision, RoundedDecimal& rounded) {
    const int biasedExponent = static_cast<int>(magnitudeBits >> 23);
    const int binaryExponent = biasedExponent - 127;
    if (biasedExponent == 0 || binaryExponent < kFastLowestBinaryExponent ||
        binaryExponent > kFastHighestBinaryExponent) {
        return false;
    }
    const std::uint64_t significand = (magnitudeBits & 0x7fffffU) | 0x800000U;
    const int e2 = binaryExponent - 23;

    // floor(log10 v) is floor(binaryExponent * log10 2) or one more.
    // (78913 / 2^18 is log10 2 closely enough; the shift is arithmetic, as
    // C++20 defines it for negative values.)
    // cppcheck-suppress shiftNegativeLHS
    int exponent = (binaryExponent * 78913) >> 18;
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

// An unsigned integer of up to 256 bits, enough for any float's significand
// times the powers of ten and two the general route multiplies it by.
class WideInteger {
public:
    explicit WideInteger(std::uint32_t value) { limbs_[0] = value; }

    void multiplyBy(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (std::uint32_t& limb : limbs_) {
            const std::uint64_t product = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
    }
    void multiplyByPowerOfTen(int power) {
        for (int step = 0; step < power / 9; ++step) multiplyBy(1000000000U);
        const int rest = power % 9;  // 10^rest fits in 32 bits
        if (rest > 0) multiplyBy(static_cast<std::uint32_t>(kPowersOfTen[rest]));
    }
    // Returns the remainder.
    std::uint32_t divideBy(std::uint32_t divisor) {
        std::uint64_t remainder = 0;
        for (int i = kLimbs - 1; i >= 0; --i) {
            const std::uint64_t current = (remainder << 32) | limbs_[i];
            limbs_[i] = static_cast<std::uint32_t>(current / divisor);
            remainder = current % divisor;
        }
        return static_cast<std::uint32_t>(remainder);
    }
    void shiftLeft(int bits) {
        const int words = bits / 32;
        const int rest = bits % 32;
        for (int i = kLimbs - 1; i >= 0; --i) {
            const int from = i - words;
            std::uint32_t limb = from >= 0 ? limbs_[from] << rest : 0;
            if (rest != 0 && from >= 1) limb |= limbs_[from - 1] >> (32 - rest);
            limbs_[i] = limb;
        }
    }
    void shiftRight(int bits) {
        const int words = bits / 32;
        const int rest = bits % 32;
        for (int i = 0; i < kLimbs; ++i) {
            const int from = i + words;
            std::uint32_t limb = from < kLimbs ? limbs_[from] >> rest : 0;
            if (rest != 0 && from + 1 < kLimbs) limb |= limbs_[from + 1] << (32 - rest);
            limbs_[i] = limb;
        }
    }
    bool bit(int index) const { return ((limbs_[index / 32] >> (index % 32)) & 1U) != 0; }
    bool anyBitBelow(int index) const {
        for (int i = 0; i < index / 32; ++i) {
            if (limbs_[i] != 0) return true;
        }
        const std::uint32_t mask = (std::uint32_t{1} << (index % 32)) - 1;
        return (limbs_[index / 32] & mask) != 0;
    }
    // The low 64 bits; the caller knows the value fits.
    std::uint64_t low64() const { return (std::uint64_t{limbs_[1]} << 32) | limbs_[0]; }

private:
    static constexpr int kLimbs = 8;
    std::uint32_t limbs_[kLimbs] = {};
};

// `significand` x 2^binaryExponent x 10^scale, its integer part and where the
// part dropped stands against one half.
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

// General route, for every finite nonzero float: the exact value in big
// integers, so no platform conversion is needed. Slow, and rarely taken.
RoundedDecimal roundExactly(std::uint32_t magnitudeBits, int precision) {
    const int biasedExponent = static_cast<int>(magnitudeBits >> 23);
    std::uint32_t significand = magnitudeBits & 0x7fffffU;
    int binaryExponent = -149;  // subnormal
    if (biasedExponent != 0) {
        significand |= 0x800000U;
        binaryExponent = biasedExponent - 150;
    }
    // v lies in [2^top, 2^(top+1)), so floor(log10 v) is floor(top log10 2)
    // or one more; the truncated digits show which.
    const int top = binaryExponent + static_cast<int>(std::bit_width(significand)) - 1;
    // cppcheck-suppress shiftNegativeLHS
    int exponent = (top * 78913) >> 18;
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

// 10^n to the nearest float, n = kFirstScale..: a first guess at where a
// rounded value's text ends, which is then checked exactly.
constexpr int kFirstScale = -21;
constexpr float kPowersOfTenApproximate[] = {
    1e-21f, 1e-20f, 1e-19f, 1e-18f, 1e-17f, 1e-16f, 1e-15f, 1e-14f, 1e-13f, 1e-12f, 1e-11f,
    1e-10f, 1e-9f,  1e-8f,  1e-7f,  1e-6f,  1e-5f,  1e-4f,  1e-3f,  1e-2f,  1e-1f,  1e0f,
    1e1f,   1e2f,   1e3f,   1e4f,   1e5f,   1e6f,   1e7f,   1e8f,   1e9f,   1e10f,  1e11f,
    1e12f,  1e13f,  1e14f,  1e15f,  1e16f,  1e17f,  1e18f,  1e19f,
};
constexpr int kScaleCount = static_cast<int>(std::size(kPowersOfTenApproximate));

float nextUp(float positive) { return std::bit_cast<float>(std::bit_cast<std::uint32_t>(positive) + 1); }
float nextDown(float positive) { return std::bit_cast<float>(std::bit_cast<std::uint32_t>(positive) - 1); }

// True when the positive float `value` rounds to `rounded` by the integer route.
bool roundsTo(float value, int precision, RoundedDecimal rounded) {
    RoundedDecimal actual;
    return roundByIntegers(std::bit_cast<std::uint32_t>(value), value, precision, actual) &&
           actual == rounded;
}

// True when the positive float `value` is on the integer route and rounds to
// something other than `rounded`. Off the route nothing is known, which must
// never be taken for a different text.
bool roundsOtherwise(float value, int precision, RoundedDecimal rounded) {
    RoundedDecimal actual;
    return roundByIntegers(std::bit_cast<std::uint32_t>(value), value, precision, actual) &&
           !(actual == rounded);
}

// The smallest float above `value` whose rounding differs from `rounded`, the
// rounding of `value`; 0 where it cannot be pinned down cheaply. Rounding is
// monotonic, so every float from `value` up to just below the answer shares
// the text.
float firstFloatWithOtherText(float value, int precision, RoundedDecimal rounded) {
    const int scale = rounded.exponent - precision + 1;
    if (scale < kFirstScale || scale - kFirstScale >= kScaleCount) return 0.0f;
    // The texts change at (digits + 1/2) x 10^scale; a float estimate of it
    // is within a few floats of the answer.
    const float halfUp = static_cast<float>(2 * rounded.digits + 1);
    float candidate = halfUp * kPowersOfTenApproximate[scale - kFirstScale] * 0.5f;
    if (!(candidate > value)) candidate = nextUp(value);
    constexpr int kMaxSteps = 8;
    for (int step = 0; step < kMaxSteps && roundsTo(candidate, precision, rounded); ++step) {
        candidate = nextUp(candidate);
    }
    for (int step = 0; step < kMaxSteps; ++step) {
        const float below = nextDown(candidate);
        if (below <= value || roundsTo(below, precision, rounded)) break;
        candidate = below;
    }
    const float below = nextDown(candidate);
    const bool pinned = roundsOtherwise(candidate, precision, rounded) &&
                        (below == value || roundsTo(below, precision, rounded));
    return pinned ? candidate : 0.0f;
}

char* writeText(char* out, const char* text, std::size_t length) {
    std::memcpy(out, text, length);
    return out + length;
}

}  // namespace

char* writeNumber(char* out, float value, int precision, int exponentDigits) {
    precision = std::clamp(precision, kMinPrecision, kMaxPrecision);
    exponentDigits = std::clamp(exponentDigits, 1, kMaxExponentDigits);
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    const bool negative = (bits >> 31) != 0;
    const std::uint32_t magnitudeBits = bits & 0x7fffffffU;
    if (magnitudeBits > 0x7f800000U) return writeText(out, "nan", 3);  // never signed
    if (magnitudeBits == 0x7f800000U) {
        return negative ? writeText(out, "-inf", 4) : writeText(out, "inf", 3);
    }

    const float magnitude = std::bit_cast<float>(magnitudeBits);
    RoundedDecimal rounded;
    if (magnitudeBits != 0 && !roundByIntegers(magnitudeBits, magnitude, precision, rounded)) {
        rounded = roundExactly(magnitudeBits, precision);
    }
    return writeRounded(out, negative, rounded, precision, exponentDigits);
}

float firstMagnitudeWithOtherText(float magnitude, int precision) {
    precision = std::clamp(precision, kMinPrecision, kMaxPrecision);
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(magnitude);
    RoundedDecimal rounded;
    if (bits == 0 || bits >= 0x7f800000U || !roundByIntegers(bits, magnitude, precision, rounded))
        return 0.0f;
    return firstFloatWithOtherText(magnitude, precision, rounded);
}

char* writeShortestNumber(char* out, float value) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    char* end = out;
    for (int precision = kMinPrecision; precision <= kMaxPrecision; ++precision) {
        end = writeNumber(out, value, precision, 1);
        float back = 0.0f;
        fast_float::from_chars(out, end, back);
        if (std::bit_cast<std::uint32_t>(back) == bits || (value != value && back != back)) break;
    }
    // Nine digits always read back. A whole number written with an exponent
    // ("1e+1") reads better in full ("10"): the extra digits are exact.
    const char* exponent = std::find(out, end, 'e');
    if (exponent != end && exponent[1] == '+' && end - exponent == 3 && exponent[2] <= '8') {
        end = writeNumber(out, value, exponent[2] - '0' + 1, 1);
    }
    return end;
}

}  // namespace sensor_layout
