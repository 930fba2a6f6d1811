// The number scanner: what a read takes, stores and leaves, for every kind
// of answer a user can type.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "number_scanner.h"

namespace sensor_layout {
namespace {

constexpr float kMax = std::numeric_limits<float>::max();

struct ScanCase {
    std::string input;
    ScanOutcome outcome;
    float value;
    std::string left;  // what stays in the input for the next read
};

void PrintTo(const ScanCase& c, std::ostream* os) { *os << '"' << c.input.substr(0, 24) << '"'; }

std::string rest(std::stringbuf& buffer) {
    std::string left;
    for (int c = buffer.sgetc(); c != std::char_traits<char>::eof(); c = buffer.snextc()) {
        left += static_cast<char>(c);
    }
    return left;
}

class Scanning : public ::testing::TestWithParam<ScanCase> {};

TEST_P(Scanning, TakesStoresAndLeaves) {
    const ScanCase& c = GetParam();
    std::stringbuf buffer(c.input);
    const ScannedNumber scanned = scanNumber(buffer);
    EXPECT_EQ(scanned.outcome, c.outcome);
    if (scanned.assigned()) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(scanned.value), std::bit_cast<std::uint32_t>(c.value))
            << scanned.value << " against " << c.value;
    }
    EXPECT_EQ(rest(buffer), c.left);
}

const std::string kManyZeros(10000, '0');

// clang-format off
INSTANTIATE_TEST_SUITE_P(Answers, Scanning, ::testing::Values(
    ScanCase{"3\n", ScanOutcome::Number, 3, "\n"},
    ScanCase{" \t\n\v\f\r\n 10 7", ScanOutcome::Number, 10, " 7"},
    ScanCase{"+1.5e1", ScanOutcome::Number, 15, ""},
    ScanCase{"-.25", ScanOutcome::Number, -0.25f, ""},
    ScanCase{"7.", ScanOutcome::Number, 7, ""},
    ScanCase{"5.e1x", ScanOutcome::Number, 50, "x"},
    ScanCase{"1E-1", ScanOutcome::Number, 0.1f, ""},
    ScanCase{"-0", ScanOutcome::Number, -0.0f, ""},
    ScanCase{"000012.5000", ScanOutcome::Number, 12.5f, ""},
    ScanCase{"1e0000000000000000000000003", ScanOutcome::Number, 1000, ""},
    // Nearest binary32, ties to even, however many digits.
    ScanCase{"16777217", ScanOutcome::Number, 16777216.0f, ""},
    ScanCase{"16777219", ScanOutcome::Number, 16777220.0f, ""},
    ScanCase{"16777217.000000000000000000000000000000000001", ScanOutcome::Number, 16777218.0f, ""},
    ScanCase{"0.1", ScanOutcome::Number, 0.1f, ""},
    ScanCase{"3.4028235e38", ScanOutcome::Number, kMax, ""},
    ScanCase{"1." + kManyZeros + "1", ScanOutcome::Number, 1, ""},
    ScanCase{"1" + kManyZeros + "e-10000", ScanOutcome::Number, 1, ""},
    // Too small for the format: 0 or a subnormal of the same sign, no failure.
    ScanCase{"1e-40", ScanOutcome::Number, 0x1.16c2p-133f, ""},
    ScanCase{"1e-45", ScanOutcome::Number, 0x1p-149f, ""},
    ScanCase{"1e-46", ScanOutcome::Number, 0, ""},
    ScanCase{"-1e-50", ScanOutcome::Number, -0.0f, ""},
    ScanCase{"0." + kManyZeros + "1", ScanOutcome::Number, 0, ""},
    // The number ends at the first character that does not fit.
    ScanCase{"2x", ScanOutcome::Number, 2, "x"},
    ScanCase{"1.5x", ScanOutcome::Number, 1.5f, "x"},
    ScanCase{"1p3", ScanOutcome::Number, 1, "p3"},
    ScanCase{"1e5e5", ScanOutcome::Number, 100000, "e5"},
    ScanCase{"0x10", ScanOutcome::Number, 0, "x10"},
    ScanCase{"0x1p3", ScanOutcome::Number, 0, "x1p3"},
    ScanCase{"10,5", ScanOutcome::Number, 10, ",5"},
    ScanCase{"1.2.3", ScanOutcome::Number, 1.2f, ".3"},
    ScanCase{"3-4", ScanOutcome::Number, 3, "-4"},
    ScanCase{"1e+5-", ScanOutcome::Number, 100000, "-"},
    // Nothing that can start a number: 0, nothing taken.
    ScanCase{"abc", ScanOutcome::NoNumber, 0, "abc"},
    ScanCase{"inf", ScanOutcome::NoNumber, 0, "inf"},
    ScanCase{"nan", ScanOutcome::NoNumber, 0, "nan"},
    ScanCase{"x10", ScanOutcome::NoNumber, 0, "x10"},
    ScanCase{"e5", ScanOutcome::NoNumber, 0, "e5"},
    ScanCase{",5", ScanOutcome::NoNumber, 0, ",5"},
    ScanCase{std::string("\0 1", 3), ScanOutcome::NoNumber, 0, std::string("\0 1", 3)},
    ScanCase{"\xc2\xa0" "3", ScanOutcome::NoNumber, 0, "\xc2\xa0" "3"},
    // A lone sign or point, or an exponent without digits: 0, taken.
    ScanCase{"-", ScanOutcome::Incomplete, 0, ""},
    ScanCase{"-inf", ScanOutcome::Incomplete, 0, "inf"},
    ScanCase{"+-3", ScanOutcome::Incomplete, 0, "-3"},
    ScanCase{". 1", ScanOutcome::Incomplete, 0, " 1"},
    ScanCase{".e5", ScanOutcome::Incomplete, 0, "e5"},
    ScanCase{"1e 2", ScanOutcome::Incomplete, 0, " 2"},
    ScanCase{"2e+x", ScanOutcome::Incomplete, 0, "x"},
    ScanCase{"1e-", ScanOutcome::Incomplete, 0, ""},
    // Too large: the largest finite float with the number's sign.
    ScanCase{"3.4028236e38", ScanOutcome::OutOfRange, kMax, ""},
    ScanCase{"1e39 1", ScanOutcome::OutOfRange, kMax, " 1"},
    ScanCase{"-3.5e38", ScanOutcome::OutOfRange, -kMax, ""},
    ScanCase{"1" + kManyZeros, ScanOutcome::OutOfRange, kMax, ""},
    ScanCase{"1e99999999999999999999999", ScanOutcome::OutOfRange, kMax, ""},
    // A halfway case decided only by a digit far past what is kept: above
    // the tie, so it rounds up (2^24 + 1 lies between two floats).
    ScanCase{"16777217." + std::string(300, '0') + "1", ScanOutcome::Number, 16777218.0f, ""},
    ScanCase{"16777217." + std::string(300, '0'), ScanOutcome::Number, 16777216.0f, ""},
    // Nothing but white space.
    ScanCase{"", ScanOutcome::InputEnded, 0, ""},
    ScanCase{" \n\t", ScanOutcome::InputEnded, 0, ""}));
// clang-format on

TEST(Scanning, TellsWhetherTheInputEndedAndWhetherSpaceCameFirst) {
    std::stringbuf atEnd("12");
    const ScannedNumber ended = scanNumber(atEnd);
    EXPECT_TRUE(ended.reachedEnd);
    EXPECT_FALSE(ended.spaceBefore);
    EXPECT_EQ(ended.text, "12");

    std::stringbuf more(" 12 ");
    const ScannedNumber notEnded = scanNumber(more);
    EXPECT_FALSE(notEnded.reachedEnd);
    EXPECT_TRUE(notEnded.spaceBefore);
}

TEST(Scanning, KeepsOnlyTheStartOfLongTextForMessages) {
    std::stringbuf buffer("1" + kManyZeros);
    const ScannedNumber scanned = scanNumber(buffer);
    EXPECT_EQ(scanned.text, "1" + std::string(23, '0'));
    EXPECT_TRUE(scanned.textCut);
}

TEST(TakeAvailableWord, StopsAtWhiteSpaceOrTheLimit) {
    bool cut = true;
    std::stringbuf shortWord("m 10");
    EXPECT_EQ(takeAvailableWord(shortWord, 4, cut), "m");
    EXPECT_FALSE(cut);
    std::stringbuf longWord("abcdefgh");
    EXPECT_EQ(takeAvailableWord(longWord, 4, cut), "abcd");
    EXPECT_TRUE(cut);
}

#if defined(__GLIBCXX__)
// GCC's standard library reads floats by the same rules; a wide sample of
// answers must give the same value, the same characters taken and the same
// failure. (Other standard libraries differ, which is why the scanner exists.)
TEST(Scanning, AgreesWithLibstdcxxExtraction) {
    const char* const pieces[] = {
        "",   "0",  "1", "9",   "12",           ".",     "-",         "+",        "e", "E",
        "e-", "e+", "x", "1e5", "3.4028236e38", "1e-45", "7.006e-46", "16777217", " ", ","};
    std::vector<std::string> inputs;
    for (const char* a : pieces) {
        for (const char* b : pieces) {
            for (const char* c : pieces) inputs.push_back(std::string(a) + b + c);
        }
    }
    for (const std::string& input : inputs) {
        SCOPED_TRACE("input \"" + input + "\"");
        std::istringstream reference(input);
        reference.imbue(std::locale::classic());
        float expected = -12345.0f;  // left alone when the read does not assign
        reference >> expected;
        std::stringbuf buffer(input);
        const ScannedNumber scanned = scanNumber(buffer);
        EXPECT_EQ(scanned.failed(), reference.fail());
        if (scanned.assigned()) {
            EXPECT_EQ(std::bit_cast<std::uint32_t>(scanned.value), std::bit_cast<std::uint32_t>(expected));
        } else {
            EXPECT_EQ(expected, -12345.0f);
        }
        reference.clear();
        EXPECT_EQ(rest(buffer), std::string(std::istreambuf_iterator<char>(reference), {}));
    }
}
#endif

}  // namespace
}  // namespace sensor_layout
