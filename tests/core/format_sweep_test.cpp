// The number format against the C library's exact %g, over the floats where
// rounding is hardest: ties, carries into a new digit, the neighbours of every
// power of ten, plus a strided sample of all bit patterns. The full sweep of
// all 2^32 patterns is the opt-in exhaustive test.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "number_format.h"
#include "reference_format.h"
#include "written_number.h"

namespace sensor_layout {
namespace {

using testing::writtenNumber;

using testing::referenceText;
using testing::withExponentDigits;

// Checks `value`, its neighbours and their negatives; counts mismatches.
int checkAround(float value, int precision, int radius = 2) {
    int mismatches = 0;
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value) & 0x7fffffffU;
    for (int offset = -radius; offset <= radius; ++offset) {
        const std::uint32_t near = bits + static_cast<std::uint32_t>(offset);
        if (near >= 0x7f800000U) continue;
        for (const std::uint32_t sign : {0U, 0x80000000U}) {
            const float candidate = std::bit_cast<float>(near | sign);
            const std::string reference = referenceText(candidate, precision);
            for (const int exponentDigits : {2, 3}) {
                const std::string expected = withExponentDigits(reference, exponentDigits);
                const std::string actual = writtenNumber(candidate, precision, exponentDigits);
                if (actual != expected && ++mismatches <= 5) {
                    ADD_FAILURE() << std::hexfloat << candidate << " at " << precision << " digits: got "
                                  << actual << ", expected " << expected;
                }
            }
        }
    }
    return mismatches;
}

constexpr int kPrecisions[] = {4, 6};

TEST(FormatSweep, StridedSampleOfAllBitPatterns) {
    // An odd stride visits every exponent and varied low bits.
    constexpr std::uint64_t kStride = 4099;
    for (const int precision : kPrecisions) {
        int mismatches = 0;
        for (std::uint64_t bits = 0; bits < (std::uint64_t{1} << 31) && mismatches == 0; bits += kStride) {
            mismatches += checkAround(std::bit_cast<float>(static_cast<std::uint32_t>(bits)), precision, 0);
        }
        EXPECT_EQ(mismatches, 0) << precision << " digits";
    }
}

TEST(FormatSweep, NeighboursOfEveryPowerOfTen) {
    for (const int precision : kPrecisions) {
        int mismatches = 0;
        for (int n = -45; n <= 38; ++n) {
            const float power = std::strtof(("1e" + std::to_string(n)).c_str(), nullptr);
            if (power == 0.0f) continue;
            mismatches += checkAround(power, precision, 4);
        }
        EXPECT_EQ(mismatches, 0) << precision << " digits";
    }
}

// Every float that lies exactly halfway between two p-digit decimals, and its
// neighbours: (2q + 1) x 10^n / 2 is a float only when the power of five in
// the denominator divides 2q + 1, or the numerator stays within 24 bits.
TEST(FormatSweep, EveryExactTieAndItsNeighbours) {
    for (const int precision : kPrecisions) {
        std::uint64_t low = 1;
        for (int i = 1; i < precision; ++i) low *= 10;
        int ties = 0;
        int mismatches = 0;
        for (std::uint64_t q = low; q < 10 * low; ++q) {
            const std::uint64_t odd = 2 * q + 1;
            // n >= 0: the tie is odd x 10^n / 2, an integer or half-integer.
            std::uint64_t numerator = odd;
            for (int n = 0; numerator < (std::uint64_t{1} << 24) * 2; ++n, numerator *= 10) {
                // numerator / 2 is exact when numerator (up to its powers of two) fits 24 bits.
                const float tie = static_cast<float>(numerator) / 2.0f;
                if (static_cast<std::uint64_t>(tie * 2.0f) != numerator) break;
                ++ties;
                mismatches += checkAround(tie, precision, 1);
            }
            // n < 0: odd / (2 x 10^-n) is a float when 5^-n divides odd.
            std::uint64_t rest = odd;
            for (int n = 1; rest % 5 == 0; ++n) {
                rest /= 5;
                const float tie = std::ldexp(static_cast<float>(rest), -(n + 1));
                ++ties;
                mismatches += checkAround(tie, precision, 1);
            }
        }
        EXPECT_GT(ties, 0);
        EXPECT_EQ(mismatches, 0) << precision << " digits";
    }
}

// The floats nearest every rounding boundary (q + 1/2) x 10^n at four digits,
// across the whole float range: carries (q = 9999) among them.
TEST(FormatSweep, NeighboursOfEveryBoundaryAtFourDigits) {
    int mismatches = 0;
    for (int n = -48; n <= 35 && mismatches == 0; ++n) {
        const double scale = std::pow(10.0, n);
        for (int q = 1000; q <= 9999; ++q) {
            const float boundary = static_cast<float>((q + 0.5) * scale);
            if (boundary == 0.0f || std::isinf(boundary)) continue;
            mismatches += checkAround(boundary, 4, 1);
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(FormatSweep, CarriesAtSixDigits) {
    int mismatches = 0;
    for (int n = -50; n <= 33; ++n) {
        const float boundary = static_cast<float>(999999.5 * std::pow(10.0, n));
        if (boundary == 0.0f || std::isinf(boundary)) continue;
        mismatches += checkAround(boundary, 6, 3);
    }
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace sensor_layout
