// The decimal exponent of a power of two, by integer arithmetic alone.
#pragma once

namespace sensor_layout {

// floor(e · log10 2) for every e in [kLog10Pow2Lowest, kLog10Pow2Highest]:
// 78913 / 2^18 is log10 2 to within 3e-7 relative, which keeps the product on
// the right side of every integer in that range (a test checks each e). The
// shift is arithmetic for negative products, as C++20 defines it. Floats need
// only -149 (the smallest subnormal) to 127.
inline constexpr int kLog10Pow2Lowest = -1650;
inline constexpr int kLog10Pow2Highest = 1650;

constexpr int floorLog10OfPowerOfTwo(int e) {
    // cppcheck-suppress shiftNegativeLHS
    return (e * 78913) >> 18;
}

}  // namespace sensor_layout
