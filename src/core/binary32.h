// The IEEE 754 binary32 layout every float in the program has: one sign
// bit, eight exponent bits biased by 127, and 23 stored significand bits
// below an implicit leading one (none for subnormals).
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>

namespace sensor_layout::binary32 {

static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<float>::digits == 24,
              "float must be IEEE 754 binary32");

inline constexpr int kStoredSignificandBits = 23;
inline constexpr int kExponentBias = 127;
inline constexpr std::uint32_t kSignBit = 0x80000000U;
inline constexpr std::uint32_t kMagnitudeMask = 0x7fffffffU;    // all but the sign
inline constexpr std::uint32_t kSignificandMask = 0x007fffffU;  // the stored significand
inline constexpr std::uint32_t kImplicitBit = 0x00800000U;      // a normal float's leading one
inline constexpr std::uint32_t kInfinityBits = 0x7f800000U;     // magnitudes above are nan
// A float's value is significand * 2^(biased exponent - kSignificandScale),
// with the biased exponent taken as 1 for subnormals.
inline constexpr int kSignificandScale = kExponentBias + kStoredSignificandBits;  // 150
// The exponent of the least subnormal, 2^-149, the finest step a float has.
inline constexpr int kLeastExponent = 1 - kSignificandScale;  // -149
// Every whole number up to 2^24 is a float.
inline constexpr float kLargestExactInteger = 16777216.0f;

// The bits of a float and back (memcpy, which every compiler turns into a
// move, where std::bit_cast is not everywhere yet).
inline std::uint32_t bitsOf(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline float floatOf(std::uint32_t bits) {
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The biased exponent field of a float's bits (0 for zero and subnormals).
constexpr int biasedExponent(std::uint32_t bits) {
    return static_cast<int>((bits & kMagnitudeMask) >> kStoredSignificandBits);
}

}  // namespace sensor_layout::binary32
