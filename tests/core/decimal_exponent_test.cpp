// floor(e · log10 2) by a multiply and a shift, checked for every exponent
// of its stated range against the exact digit count of 2^|e|.
#include "decimal_exponent.h"

#include <gtest/gtest.h>

#include <vector>

namespace sensor_layout {
namespace {

TEST(DecimalExponent, ExactOverItsWholeRange) {
    // 2^n in decimal, least significant digit first, doubled step by step.
    std::vector<int> digits = {1};
    for (int n = 0; n <= kLog10Pow2Highest; ++n) {
        const int digitCount = static_cast<int>(digits.size());
        // 2^n has digitCount digits: floor(n log10 2) = digitCount - 1. For
        // n > 0, n log10 2 is never whole, so floor(-n log10 2) = -digitCount.
        ASSERT_EQ(floorLog10OfPowerOfTwo(n), digitCount - 1) << n;
        if (-n >= kLog10Pow2Lowest) {
            ASSERT_EQ(floorLog10OfPowerOfTwo(-n), n == 0 ? 0 : -digitCount) << -n;
        }
        int carry = 0;
        for (int& digit : digits) {
            const int doubled = 2 * digit + carry;
            digit = doubled % 10;
            carry = doubled / 10;
        }
        if (carry != 0) digits.push_back(carry);
    }
}

}  // namespace
}  // namespace sensor_layout
