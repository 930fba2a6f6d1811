// The coordinates a plan writes: the shortest text that reads back as the
// same float, whole numbers in full.
#include "shortest_number.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "number_format.h"

namespace sensor_layout {
namespace {

std::string shortest(float value) {
    char text[kMaxNumberChars];
    return std::string(text, writeShortestNumber(text, value));
}

TEST(ShortestNumber, Table) {
    const std::pair<float, const char*> cases[] = {
        {0.0f, "0"},
        {-0.0f, "-0"},
        {1.5f, "1.5"},
        {2.3076925f, "2.3076925"},
        {0.1f, "0.1"},
        {10.0f, "10"},                // not 1e+1
        {100000000.0f, "100000000"},  // 1e+8: still written in full
        {1e9f, "1e+9"},               // from here the exponent is shorter
        {16777217.0f, "16777216"},    // the float it is
        {3.4028235e38f, "3.4028235e+38"},
        {1e-5f, "1e-5"},
        {0x1p-149f, "1e-45"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {std::numeric_limits<float>::quiet_NaN(), "nan"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(shortest(value), text) << std::hexfloat << value;
}

// Significant digits in a text: leading zeros never count, nor trailing
// zeros of a whole number written in full.
int significantDigits(const std::string& text) {
    std::string mantissa = text.substr(0, text.find('e'));
    const bool point = mantissa.find('.') != std::string::npos;
    std::string digits;
    for (const char c : mantissa) {
        if (c >= '0' && c <= '9') digits += c;
    }
    digits.erase(0, digits.find_first_not_of('0'));
    if (!point) digits.erase(digits.find_last_not_of('0') + 1);
    return static_cast<int>(digits.size());
}

TEST(ShortestNumber, EveryTextReadsBackAndNoShorterOneWould) {
    // A spread of bit patterns over every binade.
    for (std::uint32_t bits = 1; bits < 0x7f800000U; bits += 0x00012345U) {
        const float value = std::bit_cast<float>(bits);
        const std::string text = shortest(value);
        ASSERT_EQ(std::bit_cast<std::uint32_t>(std::strtof(text.c_str(), nullptr)), bits) << text;
        int fewest = 1;
        for (;; ++fewest) {
            char candidate[64];
            std::snprintf(candidate, sizeof candidate, "%.*g", fewest, static_cast<double>(value));
            if (std::bit_cast<std::uint32_t>(std::strtof(candidate, nullptr)) == bits) break;
        }
        if (text.find_first_of(".e") == std::string::npos && fewest < significantDigits(text)) {
            // A whole number below 10^9 is written in full, which is exact.
            char exact[64];
            std::snprintf(exact, sizeof exact, "%.0f", static_cast<double>(value));
            ASSERT_EQ(text, exact);
        } else {
            ASSERT_EQ(significantDigits(text), fewest) << text;
        }
    }
}

}  // namespace
}  // namespace sensor_layout
