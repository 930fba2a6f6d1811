// Reading the three answers: what each read stores, which failed first, and
// what the user sees while the program waits.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "dialogue.h"

namespace sensor_layout {
namespace {

constexpr float kMax = std::numeric_limits<float>::max();

struct ReadCase {
    std::string input;
    RoomInput expected;
    int failedAnswer;
    ScanOutcome outcome;
};

// Shows the start of the input, control bytes escaped: some inputs are 10 000 characters long.
void PrintTo(const ReadCase& c, std::ostream* os) {
    static constexpr char kHex[] = "0123456789abcdef";
    *os << '"';
    for (const char ch : c.input.substr(0, 16)) {
        const auto byte = static_cast<unsigned char>(ch);
        if (ch == '\n')
            *os << "\\n";
        else if (byte >= 0x20 && byte < 0x7f)
            *os << ch;
        else
            *os << "\\x" << kHex[byte >> 4] << kHex[byte & 0xf];
    }
    *os << (c.input.size() > 16 ? "...\"" : "\"");
}

class Reading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(Reading, StoresWhatEachReadGives) {
    const ReadCase& c = GetParam();
    std::istringstream in(c.input);
    StringSink sink;
    OutputBuffer out(sink);
    const InputReading reading = readInputs(in, out);
    out.flush();
    EXPECT_EQ(std::bit_cast<std::uint32_t>(reading.input.s), std::bit_cast<std::uint32_t>(c.expected.s));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(reading.input.l), std::bit_cast<std::uint32_t>(c.expected.l));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(reading.input.b), std::bit_cast<std::uint32_t>(c.expected.b));
    EXPECT_EQ(reading.failedAnswer, c.failedAnswer);
    if (c.failedAnswer != kNoFailure) {
        EXPECT_EQ(reading.failure.outcome, c.outcome);
    }
    // Every prompt is written, whatever happened to the reads.
    EXPECT_EQ(sink.text(), "Input range of sensor (diameter): Input length of room: Input breath of room: ");
}

constexpr auto kRead = ScanOutcome::Number;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Inputs, Reading, ::testing::Values(
    ReadCase{"3\n10\n10\n", {3, 10, 10}, kNoFailure, kRead},
    ReadCase{"3 10 10", {3, 10, 10}, kNoFailure, kRead},
    ReadCase{"+1.5e1 -.25 7.", {15, -0.25f, 7}, kNoFailure, kRead},
    ReadCase{"3.4028235e38 1e-45 1e-50", {kMax, 0x1p-149f, 0}, kNoFailure, kRead},
    ReadCase{"1." + std::string(10000, '0') + "1 2 3", {1, 2, 3}, kNoFailure, kRead},
    // Failures: what was stored, and the first answer that could not be read.
    ReadCase{"abc 1 2", {0, 0, 0}, 0, ScanOutcome::NoNumber},
    ReadCase{"2x 1 2", {2, 0, 0}, 1, ScanOutcome::NoNumber},
    ReadCase{"1.5 10,5", {1.5f, 10, 0}, 2, ScanOutcome::NoNumber},
    ReadCase{"0x10 1 2", {0, 0, 0}, 1, ScanOutcome::NoNumber},
    ReadCase{"- 1 2", {0, 0, 0}, 0, ScanOutcome::Incomplete},
    ReadCase{"5 1e 2", {5, 0, 0}, 1, ScanOutcome::Incomplete},
    ReadCase{"5 7 1e-", {5, 7, 0}, 2, ScanOutcome::Incomplete},
    // A nan word is not a number, and a nan never stands for "not read".
    ReadCase{"2 nan 6", {2, 0, 0}, 1, ScanOutcome::NoNumber},
    ReadCase{std::string("\0 1 2", 5), {0, 0, 0}, 0, ScanOutcome::NoNumber},
    ReadCase{"3.4028236e38 1 2", {kMax, 0, 0}, 0, ScanOutcome::OutOfRange},
    ReadCase{"1 -1" + std::string(10000, '0') + " 2", {1, -kMax, 0}, 1, ScanOutcome::OutOfRange},
    ReadCase{"", {0, 0, 0}, 0, ScanOutcome::InputEnded},
    ReadCase{"4\n", {4, 0, 0}, 1, ScanOutcome::InputEnded},
    ReadCase{"4 5", {4, 5, 0}, 2, ScanOutcome::InputEnded}));
// clang-format on

TEST(Reading, LaterPromptsWaitInTheBufferAfterAFailedRead) {
    // Nothing more will be read, so nothing forces the later prompts out:
    // they go with the report.
    std::istringstream in("abc\n");
    StringSink screen;
    OutputBuffer out(screen);
    readInputs(in, out);
    EXPECT_EQ(screen.text(), "Input range of sensor (diameter): ");
    out.flush();
    EXPECT_EQ(screen.text(),
              "Input range of sensor (diameter): Input length of room: Input breath of room: ");
}

// An input source that records what the user could see each time the program
// had to wait for more input.
class WatchedInput : public std::streambuf {
public:
    WatchedInput(std::vector<std::string> lines, const StringSink& screen)
        : lines_(std::move(lines)), screen_(screen) {}
    std::vector<std::string> seenWhileWaiting;

protected:
    int_type underflow() override {
        seenWhileWaiting.push_back(screen_.text());
        if (next_ == lines_.size()) return traits_type::eof();
        std::string& line = lines_[next_++];
        setg(line.data(), line.data(), line.data() + line.size());
        return traits_type::to_int_type(line[0]);
    }

private:
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
    const StringSink& screen_;
};

TEST(Prompts, EachPromptIsShownBeforeTheProgramWaits) {
    StringSink screen;
    OutputBuffer out(screen);
    WatchedInput source({"3\n", "10\n", "10\n"}, screen);
    std::istream in(&source);
    const InputReading reading = readInputs(in, out);
    EXPECT_TRUE(reading.complete());
    const std::string range = "Input range of sensor (diameter): ";
    const std::string length = "Input length of room: ";
    const std::string breadth = "Input breath of room: ";
    EXPECT_EQ(source.seenWhileWaiting,
              (std::vector<std::string>{range, range + length, range + length + breadth}));
}

TEST(Prompts, NothingIsReadOnceOutputHasFailed) {
    StringSink screen(0);
    OutputBuffer out(screen);
    WatchedInput source({"3\n", "10\n", "10\n"}, screen);
    std::istream in(&source);
    readInputs(in, out);
    EXPECT_TRUE(source.seenWhileWaiting.empty());
}

}  // namespace
}  // namespace sensor_layout
