// Outside text in messages: every byte shown as something printable, and,
// where letters are shown as written, a user's own letters as they wrote
// them while control and invisible characters and bad bytes stay escaped.
#include "quoted_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "environment.h"

namespace sensor_layout {
namespace {

// Sets whether letters are shown for the test, and back at its end.
struct LettersShown {
    explicit LettersShown(bool shown) { showLettersAsWritten(shown); }
    ~LettersShown() { showLettersAsWritten(false); }
    LettersShown(const LettersShown&) = delete;
    LettersShown& operator=(const LettersShown&) = delete;
};

TEST(QuotedText, EscapesEveryByteButPrintableAsciiUnlessLettersAreShown) {
    const struct {
        std::string text;
        const char* escaped;
        const char* shown;
    } cases[] = {
        {"Office 1", R"("Office 1")", R"("Office 1")"},
        {"say \"hi\"\\", R"("say \"hi\"\\")", R"("say \"hi\"\\")"},
        {"K\xc3\xb8kken", R"("K\xc3\xb8kken")", "\"K\xc3\xb8kken\""},
        {"\xe4\xbc\x9a\xe8\xae\xae\xe5\xae\xa4", R"("\xe4\xbc\x9a\xe8\xae\xae\xe5\xae\xa4")",
         "\"\xe4\xbc\x9a\xe8\xae\xae\xe5\xae\xa4\""},
        {"\xf0\x9f\x8f\xa2 4", R"("\xf0\x9f\x8f\xa2 4")", "\"\xf0\x9f\x8f\xa2 4\""},  // beyond U+FFFF
        // Controls, C1 controls, direction overrides, zero widths and
        // noncharacters stay escaped; so do bytes that are not UTF-8.
        {"a\nb\x1b[2J", R"("a\x0ab\x1b[2J")", R"("a\x0ab\x1b[2J")"},
        {"\xc2\x85", R"("\xc2\x85")", R"("\xc2\x85")"},
        {"abc\xe2\x80\xae", R"("abc\xe2\x80\xae")", R"("abc\xe2\x80\xae")"},
        {"a\xe2\x80\x8b", R"("a\xe2\x80\x8b")", R"("a\xe2\x80\x8b")"},
        {"\xef\xbf\xbe\xef\xb7\x90", R"("\xef\xbf\xbe\xef\xb7\x90")", R"("\xef\xbf\xbe\xef\xb7\x90")"},
        {"caf\xe9", R"("caf\xe9")", R"("caf\xe9")"},
        {"\xc3", R"("\xc3")", R"("\xc3")"},                                     // cut short
        {"\xc0\xaf", R"("\xc0\xaf")", R"("\xc0\xaf")"},                         // overlong
        {"\xed\xa0\x80", R"("\xed\xa0\x80")", R"("\xed\xa0\x80")"},             // a surrogate
        {"\xc2\xa0\xc2\xa9", R"("\xc2\xa0\xc2\xa9")", "\"\xc2\xa0\xc2\xa9\""},  // first past C1
    };
    for (const auto& c : cases) {
        EXPECT_EQ(quotedText(c.text, false), c.escaped) << c.escaped;
        const LettersShown shown(true);
        EXPECT_EQ(quotedText(c.text, false), c.shown) << c.escaped;
    }
    const LettersShown shown(true);
    EXPECT_EQ(quotedStart("K\xc3\xb8kken", 2), "\"K\\xc3...\"");  // a letter cut in two is bytes
}

// A parser's message keeps its own quotes, and shows what was typed in it
// as quoted text is shown.
TEST(QuotedText, AMessageHoldingOutsideTextShowsItsBytesSafely) {
    EXPECT_EQ(escapedText("--units: yd not in {m,cm}"), "--units: yd not in {m,cm}");
    EXPECT_EQ(escapedText("not expected: \x1b]0;title\x07 \"a\\b\""),
              R"(not expected: \x1b]0;title\x07 "a\b")");
    EXPECT_EQ(escapedText("B\xc3\xbcro \xc3"), R"(B\xc3\xbcro \xc3)");
    const LettersShown shown(true);
    EXPECT_EQ(escapedText("B\xc3\xbcro \xc3\n"), "B\xc3\xbcro \\xc3\\x0a");
}

TEST(QuotedText, TheEnvironmentsLocaleSaysWhetherItIsUtf8) {
    const struct {
        const char* all;
        const char* ctype;
        const char* lang;
        bool utf8;
    } cases[] = {
        {nullptr, nullptr, "da_DK.UTF-8", true},
        {nullptr, nullptr, "C.utf8", true},
        {nullptr, nullptr, "zh_CN.GB18030", false},
        {nullptr, nullptr, "C", false},
        {nullptr, nullptr, nullptr, false},
        {"", "de_DE.UTF-8@euro", "C", true},  // an empty variable is passed over
        {"C", "de_DE.UTF-8", "de_DE.UTF-8", false},
        {nullptr, "POSIX", "en_GB.UTF-8", false},
        {"sr_RS.utf8@latin", nullptr, nullptr, true},
    };
    for (const auto& c : cases) {
        const auto value = [](const char* given) {
            return given != nullptr ? std::optional<std::string>(given) : std::nullopt;
        };
        const sensor_layout::testing::ScopedEnvironmentVariable all("LC_ALL", value(c.all));
        const sensor_layout::testing::ScopedEnvironmentVariable ctype("LC_CTYPE", value(c.ctype));
        const sensor_layout::testing::ScopedEnvironmentVariable lang("LANG", value(c.lang));
        EXPECT_EQ(environmentIsUtf8(), c.utf8)
            << (c.all ? c.all : "-") << " " << (c.ctype ? c.ctype : "-") << " " << (c.lang ? c.lang : "-");
    }
}

}  // namespace
}  // namespace sensor_layout
