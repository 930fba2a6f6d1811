// The report's number format, on exact binary32 inputs.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>

#include "number_format.h"
#include "written_number.h"

namespace sensor_layout {
namespace {

using testing::writtenNumber;

struct FormatCase {
    float value;
    std::string six;               // at six significant digits, three-digit exponent
    std::string four;              // at four significant digits, three-digit exponent
    std::string sixShortExponent;  // six digits, two-digit exponent
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.six; }

class Format : public ::testing::TestWithParam<FormatCase> {};

TEST_P(Format, RoundsTheExactValueHalfToEven) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(writtenNumber(c.value, 6), c.six);
    EXPECT_EQ(writtenNumber(c.value, 4), c.four);
    EXPECT_EQ(writtenNumber(c.value, 6, 2), c.sixShortExponent);
    EXPECT_EQ(writtenNumber(-c.value, 4), "-" + c.four);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Values, Format, ::testing::Values(
    FormatCase{0x1.638e38p+3f /* 11.111111 */, "11.1111", "11.11", "11.1111"},
    FormatCase{0x1.aaaaaap+1f /* 3.3333333 */, "3.33333", "3.333", "3.33333"},
    FormatCase{0x1.276278p+1f /* 2.3076925 */, "2.30769", "2.308", "2.30769"},
    FormatCase{0.5f, "0.5", "0.5", "0.5"},
    FormatCase{10.0f, "10", "10", "10"},
    FormatCase{100000.0f, "100000", "1e+005", "100000"},
    FormatCase{1000000.0f, "1e+006", "1e+006", "1e+06"},
    // Ties on the exact value go to the even digit.
    FormatCase{12345.0f, "12345", "1.234e+004", "12345"},
    FormatCase{12355.0f, "12355", "1.236e+004", "12355"},
    FormatCase{1234.5f, "1234.5", "1234", "1234.5"},
    FormatCase{1235.5f, "1235.5", "1236", "1235.5"},
    FormatCase{1.0625f, "1.0625", "1.062", "1.0625"},
    FormatCase{1.1875f, "1.1875", "1.188", "1.1875"},
    // Just above a tie is no tie.
    FormatCase{0x1.100002p+0f /* 1.0625001 */, "1.0625", "1.063", "1.0625"},
    // Rounding up to a new leading digit moves the exponent, and may switch notation.
    FormatCase{9999.5f, "9999.5", "1e+004", "9999.5"},
    FormatCase{999999.5f, "1e+006", "1e+006", "1e+06"},
    FormatCase{0x1.fffffep-1f /* largest below 1 */, "1", "1", "1"},
    FormatCase{0x1.3ffbe8p+3f /* 9.9995 */, "9.9995", "10", "9.9995"},
    FormatCase{123.456f, "123.456", "123.5", "123.456"},
    // Fixed notation reaches down to 1e-4, with the zeros the place needs.
    FormatCase{0.0001f, "0.0001", "0.0001", "0.0001"},
    FormatCase{0.00012345f, "0.00012345", "0.0001234", "0.00012345"},
    FormatCase{0.00009999f, "9.999e-005", "9.999e-005", "9.999e-05"},
    FormatCase{0.00001234f, "1.234e-005", "1.234e-005", "1.234e-05"},
    FormatCase{999.9f, "999.9", "999.9", "999.9"},
    FormatCase{9999.0f, "9999", "9999", "9999"},
    FormatCase{0x1.880a42p+5f /* 49.005009 */, "49.005", "49.01", "49.005"},
    // The extremes of the format.
    FormatCase{std::numeric_limits<float>::denorm_min(), "1.4013e-045", "1.401e-045", "1.4013e-45"},
    FormatCase{std::numeric_limits<float>::min(), "1.17549e-038", "1.175e-038", "1.17549e-38"},
    FormatCase{std::numeric_limits<float>::max(), "3.40282e+038", "3.403e+038", "3.40282e+38"}));
// clang-format on

TEST(FormatSpecialValues, ZeroInfinityAndNan) {
    const float inf = std::numeric_limits<float>::infinity();
    struct {
        float value;
        const char* text;
    } const cases[] = {
        {0.0f, "0"},
        {-0.0f, "-0"},
        {inf, "inf"},
        {-inf, "-inf"},
        {std::numeric_limits<float>::quiet_NaN(), "nan"},
        {-std::numeric_limits<float>::quiet_NaN(), "nan"},
        {std::bit_cast<float>(std::uint32_t{0xffc00000}), "nan"},  // the nan 0/0 gives
        {std::bit_cast<float>(std::uint32_t{0x7f800001}), "nan"},  // signalling
    };
    for (const auto& c : cases) {
        for (int precision : {4, 6}) {
            for (int exponentDigits : {2, 3}) {
                EXPECT_EQ(writtenNumber(c.value, precision, exponentDigits), c.text)
                    << "bits " << std::hex << std::bit_cast<std::uint32_t>(c.value);
            }
        }
    }
}

TEST(FormatPrecision, OtherPrecisionsAndClamping) {
    EXPECT_EQ(writtenNumber(2.5f, 1), "2");
    EXPECT_EQ(writtenNumber(3.5f, 1), "4");
    EXPECT_EQ(writtenNumber(95.0f, 1), "1e+002");
    EXPECT_EQ(writtenNumber(0x1.fffffep+127f, 9), "3.40282347e+038");
    EXPECT_EQ(writtenNumber(0.1f, 9), "0.100000001");
    EXPECT_EQ(writtenNumber(16777216.0f, 9), "16777216");
    EXPECT_EQ(writtenNumber(123456789.0f, 9), "123456792");
    EXPECT_EQ(writtenNumber(0.000123456789f, 9), "0.00012345679");
    // Out-of-range precisions behave as the nearest one accepted.
    EXPECT_EQ(writtenNumber(2.5f, 0), writtenNumber(2.5f, 1));
    EXPECT_EQ(writtenNumber(0.1f, 40), writtenNumber(0.1f, 9));
}

}  // namespace
}  // namespace sensor_layout
