// The two routes that round a float's exact binary value to a number of
// significant decimal digits; number_format lays the result out as text.
#pragma once

#include <cstdint>

namespace sensor_layout {

// A number rounded to `precision` digits: d.ddd x 10^exponent, `digits` holding
// exactly `precision` of them (0 for zero).
struct RoundedDecimal {
    std::uint64_t digits = 0;
    int exponent = 0;
    friend bool operator==(const RoundedDecimal&, const RoundedDecimal&) = default;
};

// Integer route for normal floats of moderate size (binary exponents -40 to
// 62, up to 12 digits scaled in): v = m · 2^e with a 24-bit m, scaled by
// 10^k so that exactly `precision` digits stand before the point, the rest
// kept as an exact remainder to round half to even. Returns false outside
// the range it covers. `magnitude` is the float whose bits are given.
bool roundByIntegers(std::uint32_t magnitudeBits, float magnitude, int precision, RoundedDecimal& rounded);

// General route, for every finite nonzero float: the exact value in a
// 256-bit integer. Slow, and rarely taken.
RoundedDecimal roundExactly(std::uint32_t magnitudeBits, int precision);

}  // namespace sensor_layout
