// Reading the three answers: formatted float extraction and what a failed
// read leaves behind.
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
    ReadProblem problem;
    std::string_view failedInput;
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

TEST_P(Reading, StoresWhatTheExtractionGives) {
    const ReadCase& c = GetParam();
    std::istringstream in(c.input);
    StringSink sink;
    OutputBuffer out(sink);
    const InputReading reading = readInputs(in, out);
    out.flush();
    EXPECT_EQ(std::bit_cast<std::uint32_t>(reading.input.s), std::bit_cast<std::uint32_t>(c.expected.s));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(reading.input.l), std::bit_cast<std::uint32_t>(c.expected.l));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(reading.input.b), std::bit_cast<std::uint32_t>(c.expected.b));
    EXPECT_EQ(reading.problem, c.problem);
    EXPECT_EQ(reading.failedInput, c.failedInput);
    // Every prompt is written, whatever happened to the reads.
    EXPECT_EQ(sink.text(), "Input range of sensor (diameter): Input length of room: Input breath of room: ");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Inputs, Reading, ::testing::Values(
    ReadCase{"3\n10\n10\n", {3, 10, 10}, ReadProblem::None, ""},
    ReadCase{"3 10 10", {3, 10, 10}, ReadProblem::None, ""},
    ReadCase{"+1.5e1 -.25 7.", {15, -0.25f, 7}, ReadProblem::None, ""},
    ReadCase{"1E-1 2e+1 0", {0.1f, 20, 0}, ReadProblem::None, ""},
    ReadCase{"-0 0 0", {-0.0f, 0, 0}, ReadProblem::None, ""},
    // Conversion straight to the nearest binary32, ties to even.
    ReadCase{"16777217 16777219 0.1", {16777216.0f, 16777220.0f, 0.1f}, ReadProblem::None, ""},
    ReadCase{"3.4028235e38 1e-45 1e-50", {kMax, 0x1p-149f, 0}, ReadProblem::None, ""},
    ReadCase{"1." + std::string(10000, '0') + "1 2 3", {1, 2, 3}, ReadProblem::None, ""},
    ReadCase{"0." + std::string(10000, '0') + "1 2 3", {0, 2, 3}, ReadProblem::None, ""},
    // Failures: what was stored, and the first input that could not be read.
    ReadCase{"abc 1 2", {0, 0, 0}, ReadProblem::NotANumber, "range of sensor"},
    ReadCase{"2x 1 2", {2, 0, 0}, ReadProblem::NotANumber, "length of room"},
    ReadCase{"1.5 10,5", {1.5f, 10, 0}, ReadProblem::NotANumber, "breadth of room"},
    ReadCase{"0x10 1 2", {0, 0, 0}, ReadProblem::NotANumber, "length of room"},
    ReadCase{"- 1 2", {0, 0, 0}, ReadProblem::NotANumber, "range of sensor"},
    ReadCase{"5 1e 2", {5, 0, 0}, ReadProblem::NotANumber, "length of room"},
    ReadCase{"5 7 1e-", {5, 7, 0}, ReadProblem::NotANumber, "breadth of room"},
    ReadCase{"nan 1 2", {0, 0, 0}, ReadProblem::NotANumber, "range of sensor"},
    ReadCase{std::string("\0 1 2", 5), {0, 0, 0}, ReadProblem::NotANumber, "range of sensor"},
    ReadCase{"3.4028236e38 1 2", {kMax, 0, 0}, ReadProblem::OutOfRange, "range of sensor"},
    ReadCase{"1 -1" + std::string(10000, '0') + " 2", {1, -kMax, 0}, ReadProblem::OutOfRange, "length of room"},
    ReadCase{"", {0, 0, 0}, ReadProblem::InputEnded, "range of sensor"},
    ReadCase{"4\n", {4, 0, 0}, ReadProblem::InputEnded, "length of room"},
    ReadCase{"4 5", {4, 5, 0}, ReadProblem::InputEnded, "breadth of room"}));
// clang-format on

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
    EXPECT_EQ(reading.problem, ReadProblem::None);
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
