// The result block, written to memory.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "block_sink.h"
#include "environment.h"
#include "report.h"
#include "report_numbers.h"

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
    const ReportOutcome outcome = writeReport(out, computeLayout({1, 2147483648.0f, 2147483648.0f}));
    EXPECT_FALSE(out.good());
    EXPECT_EQ(sink.text().size(), std::size_t{1} << 20);
    // Positions are at least six bytes each ("1e+009m, " is nine): what fits
    // in 1 MiB and one buffer more is all that may have been formatted.
    const std::uint64_t mostThatFit = ((std::uint64_t{1} << 20) + OutputBuffer::kDefaultCapacity) / 6;
    EXPECT_LE(outcome.lengthPositions, mostThatFit);
    EXPECT_EQ(outcome.breadthPositions, 0u);
}

TEST(FormatNumber, FollowsTheEnvironmentForExponentWidth) {
    testing::ScopedEnvironmentVariable digits("PRINTF_EXPONENT_DIGITS", std::nullopt);
    EXPECT_EQ(formatNumber(1e6f, 6), "1e+006");
    digits.set("2");
    EXPECT_EQ(formatNumber(1e6f, 6), "1e+06");
    EXPECT_EQ(formatNumber(std::numeric_limits<float>::denorm_min(), 4), "1.401e-45");
    digits.set("7");
    EXPECT_EQ(formatNumber(1e6f, 6), "1e+006");
}

using testing::BlockSink;

TEST(WriteReport, EveryLineReachesTheOutputOnItsOwn) {
    // A user watching the report, or a program reading it line by line, gets
    // each line as soon as it is complete.
    BlockSink sink;
    OutputBuffer out(sink);
    writeReport(out, computeLayout({2, 10, 6}));
    EXPECT_EQ(sink.blocks, (std::vector<std::string>{
                               std::string(68, '_') + "\n",
                               "Total number of sensors required: 15\n",
                               "\t5 number of sensors required for length at intervals of 1.667m\n",
                               "\tat 1.667m, 3.333m, 5m, 6.667m, 8.333m\n",
                               "\t3 number of sensors required for breath at intervals of 1.5m\n",
                               "\tat 1.5m, 3m, 4.5m\n",
                           }));
}

// Records the calls a report makes about its lists.
class RecordedProgress final : public ListProgress {
public:
    void start(std::string_view side, std::uint64_t expected) override {
        events.push_back("start " + std::string(side) + " " + std::to_string(expected));
    }
    void advance(std::uint64_t written) override { events.push_back("advance " + std::to_string(written)); }
    void finish() override { events.emplace_back("finish"); }
    std::vector<std::string> events;
};

TEST(WriteReport, TellsProgressAtEveryStride) {
    StringSink sink;
    OutputBuffer out(sink);
    RecordedProgress progress;
    const auto stride = ListProgress::kProgressStride;
    // A length list of just over two strides, a breadth list of one position.
    const float length = static_cast<float>(2 * stride + 5);
    writeReport(out, computeLayout({1, length, 0.5f}), &progress);
    EXPECT_EQ(progress.events, (std::vector<std::string>{
                                   "start length " + std::to_string(2 * stride + 5),
                                   "advance " + std::to_string(stride),
                                   "advance " + std::to_string(2 * stride),
                                   "finish",
                                   "start breadth 1",
                                   "finish",
                               }));
}

}  // namespace
}  // namespace sensor_layout
