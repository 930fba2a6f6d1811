#include "utf8.h"

#include <gtest/gtest.h>

#include <string_view>

namespace sensor_layout {
namespace {

constexpr std::size_t kValid = std::string_view::npos;

// Each boundary of the well-formed ranges, from both sides.
TEST(Utf8, FindsTheFirstByteThatIsNotUtf8) {
    const struct {
        std::string_view text;
        std::size_t bad;
    } cases[] = {
        {"", kValid},
        {"Office 1", kValid},
        {"Caf\xc3\xa9", kValid},       // é
        {"Caf\xe9", 3},                // Latin-1 é
        {"Caf\xe9 bar", 3},            // Latin-1 é, then more text
        {"\x80", 0},                   // a continuation byte alone
        {"\xc2\x80", kValid},          // U+0080, the first two-byte code point
        {"\xc1\xbf", 0},               // overlong U+007F
        {"\xdf\xbf", kValid},          // U+07FF
        {"\xe0\xa0\x80", kValid},      // U+0800
        {"\xe0\x9f\xbf", 0},           // overlong U+07FF
        {"\xed\x9f\xbf", kValid},      // U+D7FF
        {"\xed\xa0\x80", 0},           // a surrogate, U+D800
        {"\xef\xbf\xbf", kValid},      // U+FFFF
        {"\xf0\x90\x80\x80", kValid},  // U+10000
        {"\xf0\x8f\xbf\xbf", 0},       // overlong U+FFFF
        {"\xf4\x8f\xbf\xbf", kValid},  // U+10FFFF
        {"\xf4\x90\x80\x80", 0},       // past U+10FFFF
        {"\xf5\x80\x80\x80", 0},
        {"ab\xe2\x82", 2},           // cut short at the end
        {"ab\xe2\x82\xac", kValid},  // €
        {"\xe2\x82\xac\xe2(", 3},    // a lead byte, then ASCII
        {std::string_view("a\0b", 3), kValid},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(firstInvalidUtf8(c.text), c.bad) << testing::PrintToString(std::string(c.text));
    }
}

}  // namespace
}  // namespace sensor_layout
