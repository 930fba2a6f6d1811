// The result block, written to memory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>

#include "report.h"

namespace sensor_layout {
namespace {

std::string reportFor(const RoomInput& input, ReportOutcome* outcome = nullptr) {
    StringSink sink;
    OutputBuffer out(sink);
    const ReportOutcome result = writeReport(out, computeLayout(input));
    if (outcome != nullptr) *outcome = result;
    return sink.text();
}

TEST(WriteReport, SixDigitsForTheFirstCountsThenFour) {
    // 1/0.7: counts 14.285714 and 11.428572 show six digits for the total and
    // the length, four for the breadth count and everything after it.
    EXPECT_EQ(reportFor({0.7f, 10, 8}),
              std::string(68, '_') +
                  "\n"
                  "Total number of sensors required: 163.265\n"
                  "\t14.2857 number of sensors required for length at intervals of 0.6542m\n"
                  "\tat 0.6542m, 1.308m, 1.963m, 2.617m, 3.271m, 3.925m, 4.579m, 5.234m, 5.888m, "
                  "6.542m, 7.196m, 7.85m, 8.505m, 9.159m, 9.813m\n"
                  "\t11.43 number of sensors required for breath at intervals of 0.6437m\n"
                  "\tat 0.6437m, 1.287m, 1.931m, 2.575m, 3.218m, 3.862m, 4.506m, 5.149m, 5.793m, "
                  "6.437m, 7.08m, 7.724m\n");
}

TEST(WriteReport, EndlessListIsLeftOutAndReported) {
    ReportOutcome outcome;
    const std::string text = reportFor({1e-9f, 5, 3}, &outcome);
    EXPECT_FALSE(outcome.lengthListed);
    EXPECT_FALSE(outcome.breadthListed);
    EXPECT_EQ(text.find("\tat "), std::string::npos);

    reportFor({0, 0, 5}, &outcome);
    EXPECT_TRUE(outcome.lengthListed);  // 0/0 is nan: one position
    EXPECT_FALSE(outcome.breadthListed);
}

TEST(WriteReport, StopsListingOnceOutputFails) {
    // Two billion positions into a sink that fills after 1 MiB: the report
    // must give up at the first failed write instead of formatting them all.
    StringSink sink(std::size_t{1} << 20);
    OutputBuffer out(sink);
    writeReport(out, computeLayout({1, 2147483648.0f, 2147483648.0f}));
    EXPECT_FALSE(out.good());
    EXPECT_EQ(sink.text().size(), std::size_t{1} << 20);
}

TEST(FormatNumber, FollowsTheEnvironmentForExponentWidth) {
    const char* saved = std::getenv("PRINTF_EXPONENT_DIGITS");
    const std::string savedValue = saved != nullptr ? saved : "";
    unsetenv("PRINTF_EXPONENT_DIGITS");
    EXPECT_EQ(formatNumber(1e6f, 6), "1e+006");
    setenv("PRINTF_EXPONENT_DIGITS", "2", 1);
    EXPECT_EQ(formatNumber(1e6f, 6), "1e+06");
    EXPECT_EQ(formatNumber(std::numeric_limits<float>::denorm_min(), 4), "1.401e-45");
    setenv("PRINTF_EXPONENT_DIGITS", "7", 1);
    EXPECT_EQ(formatNumber(1e6f, 6), "1e+006");
    if (saved != nullptr)
        setenv("PRINTF_EXPONENT_DIGITS", savedValue.c_str(), 1);
    else
        unsetenv("PRINTF_EXPONENT_DIGITS");
}

}  // namespace
}  // namespace sensor_layout
