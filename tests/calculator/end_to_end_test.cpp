// The program as a user meets it: exact standard input in, exact standard
// output, standard error and exit status out.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "run_program.h"

namespace sensor_layout::testing {
namespace {

const std::string kRule(68, '_');
// What a piped run shows before the result block: no echo, so the three
// prompts share one line with the block's opening rule.
const std::string kPipedHead = "Sensor Positioning for Rectangle Rooms\n" + kRule + "\n" +
                               "Input range of sensor (diameter): Input length of room: "
                               "Input breath of room: ";

// Expected outputs read best line for line.
// clang-format off
const std::string kThreeTenTen = kPipedHead + kRule + "\n" +
    "Total number of sensors required: 11.1111\n"
    "\t3.33333 number of sensors required for length at intervals of 2.308m\n"
    "\tat 2.308m, 4.615m, 6.923m, 9.231m\n"
    "\t3.333 number of sensors required for breath at intervals of 2.308m\n"
    "\tat 2.308m, 4.615m, 6.923m, 9.231m\n";

const std::string kAllZero = kPipedHead + kRule + "\n" +
    "Total number of sensors required: nan\n"
    "\tnan number of sensors required for length at intervals of nanm\n"
    "\tat nanm\n"
    "\tnan number of sensors required for breath at intervals of nanm\n"
    "\tat nanm\n";

// Range 2 read, the length stops at letters and stores 0, the breadth is never read.
const std::string kRangeTwoRestZero = kPipedHead + kRule + "\n" +
    "Total number of sensors required: 0\n"
    "\t0 number of sensors required for length at intervals of 0m\n"
    "\tat 0m\n"
    "\t0 number of sensors required for breath at intervals of 0m\n"
    "\tat 0m\n";

// Range 1e6 on a 1e5 square room: exponents in the spacing and positions.
std::string wideRoom(const std::string& exponent) {
    return kPipedHead + kRule + "\n" +
        "Total number of sensors required: 0.01\n"
        "\t0.1 number of sensors required for length at intervals of 9.091e+" + exponent + "m\n"
        "\tat 9.091e+" + exponent + "m\n"
        "\t0.1 number of sensors required for breath at intervals of 9.091e+" + exponent + "m\n"
        "\tat 9.091e+" + exponent + "m\n";
}

// clang-format on

struct Case {
    const char* name;
    std::string input;
    std::string output;
    std::string error;
    int status;
    std::vector<std::pair<std::string, std::optional<std::string>>> environment = {};
};

// Test names and failure messages show a case by its name, not its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
std::string caseName(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

class EndToEnd : public ::testing::TestWithParam<Case> {};

TEST_P(EndToEnd, WritesExactOutputErrorAndStatus) {
    const Case& c = GetParam();
    ProgramRun run;
    run.standardInput = c.input;
    run.environment = c.environment;
    if (run.environment.empty()) run.environment.emplace_back("PRINTF_EXPONENT_DIGITS", std::nullopt);
    const ProgramResult result = runProgram(run);
    EXPECT_EQ(result.standardOutput, c.output);
    EXPECT_EQ(result.standardError, c.error);
    EXPECT_EQ(result.exitStatus, c.status);
}

// How a failed read is told: the answer, what the read met, what was taken instead.
std::string cannotRead(const std::string& answerAndReason, const std::string& taken) {
    return "sensor-layout: could not read the " + answerAndReason + "; it was taken as " + taken + "\n";
}
const std::string kRestUnread = ", and the length of room and the breadth of room, which were not read, as 0";
const std::string kBreadthUnread = ", and the breadth of room, which was not read, as 0";
const std::string kRangeEnded =
    cannotRead("range of sensor: the input ended before it was given", "0" + kRestUnread);
const std::string kRangeNotANumber =
    cannotRead("range of sensor: \"abc\" is not a number", "0" + kRestUnread);

// clang-format off
INSTANTIATE_TEST_SUITE_P(Reports, EndToEnd, ::testing::Values(
    Case{"AnswersOnThreeLines", "3\n10\n10\n", kThreeTenTen, "", 0},
    Case{"AnswersOnOneLine", "3 10 10\n", kThreeTenTen, "", 0},
    Case{"BlankLinesAndTabsBetweenAnswers", "\n\n  3\t\r\n\v\f10\n\n10\n", kThreeTenTen, "", 0},
    Case{"InputEndsRightAfterTheLastNumber", "3 10 10", kThreeTenTen, "", 0},
    Case{"ExponentAndSignedAnswers", "+3e0 1.0E1 100e-1", kThreeTenTen, "", 0},
    Case{"WholeCountsLoseTheirPoint", "2\n10\n6\n", kPipedHead + kRule + "\n" +
        "Total number of sensors required: 15\n"
        "\t5 number of sensors required for length at intervals of 1.667m\n"
        "\tat 1.667m, 3.333m, 5m, 6.667m, 8.333m\n"
        "\t3 number of sensors required for breath at intervals of 1.5m\n"
        "\tat 1.5m, 3m, 4.5m\n", "", 0},
    Case{"CountsBelowOneListOnePosition", "5\n4\n3\n", kPipedHead + kRule + "\n" +
        "Total number of sensors required: 0.48\n"
        "\t0.8 number of sensors required for length at intervals of 2.222m\n"
        "\tat 2.222m\n"
        "\t0.6 number of sensors required for breath at intervals of 1.875m\n"
        "\tat 1.875m\n", "", 0},
    Case{"ZeroLength", "1\n0\n5\n", kPipedHead + kRule + "\n" +
        "Total number of sensors required: 0\n"
        "\t0 number of sensors required for length at intervals of 0m\n"
        "\tat 0m\n"
        "\t5 number of sensors required for breath at intervals of 0.8333m\n"
        "\tat 0.8333m, 1.667m, 2.5m, 3.333m, 4.167m\n", "", 0},
    Case{"AllZeroIsNan", "0\n0\n0\n", kAllZero, "", 0},
    Case{"NegativeRange", "-20\n10\n10\n", kPipedHead + kRule + "\n" +
        "Total number of sensors required: 0.25\n"
        "\t-0.5 number of sensors required for length at intervals of 20m\n"
        "\tat 20m\n"
        "\t-0.5 number of sensors required for breath at intervals of 20m\n"
        "\tat 20m\n", "", 0},
    Case{"CountOfMinusOneGivesInfiniteSpacing", "2\n-2\n-0\n", kPipedHead + kRule + "\n" +
        "Total number of sensors required: 0\n"
        "\t-1 number of sensors required for length at intervals of -infm\n"
        "\tat -infm\n"
        "\t-0 number of sensors required for breath at intervals of -0m\n"
        "\tat -0m\n", "", 0},
    Case{"ThreeDigitExponents", "1000000 100000 100000\n", wideRoom("004"), "", 0},

    // Read failures: the report is still written from what was read, and the
    // first input that could not be read is named.
    Case{"LettersAsRange", "abc\n10\n10\n", kAllZero, kRangeNotANumber, 1},
    Case{"LettersAfterTheRange", "2x\n10\n10\n", kRangeTwoRestZero, cannotRead(
        "length of room: \"x\" is not a number, right after the range of sensor, which was read as 2",
        "0" + kBreadthUnread), 1},
    Case{"UnitAfterTheRange", "3m\n10\n10\n", kPipedHead + kRule + "\n" +
        "Total number of sensors required: 0\n"
        "\t0 number of sensors required for length at intervals of 0m\n"
        "\tat 0m\n"
        "\t0 number of sensors required for breath at intervals of 0m\n"
        "\tat 0m\n", cannotRead(
        "length of room: \"m\" is not a number, right after the range of sensor, which was read as 3",
        "0" + kBreadthUnread), 1},
    Case{"DecimalCommaInTheRange", "2,5\n10\n10\n", kRangeTwoRestZero, cannotRead(
        "length of room: \",5\" is not a number, right after the range of sensor, which was read as 2",
        "0" + kBreadthUnread), 1},
    Case{"LongWordIsQuotedInPart", "2 metres_and_more\n", kRangeTwoRestZero, cannotRead(
        "length of room: \"metres_and_m...\" is not a number", "0" + kBreadthUnread), 1},
    Case{"CommaEndsTheLength", "1.5\n10,5\n", kPipedHead + kRule + "\n" +
        "Total number of sensors required: 0\n"
        "\t6.66667 number of sensors required for length at intervals of 1.304m\n"
        "\tat 1.304m, 2.609m, 3.913m, 5.217m, 6.522m, 7.826m, 9.13m\n"
        "\t0 number of sensors required for breath at intervals of 0m\n"
        "\tat 0m\n", cannotRead(
        "breadth of room: \",5\" is not a number, right after the length of room, which was read as 10", "0"), 1},
    Case{"InputEndsAfterTheRange", "2\n", kRangeTwoRestZero, cannotRead(
        "length of room: the input ended before it was given", "0" + kBreadthUnread), 1},
    Case{"EmptyInput", "", kAllZero, kRangeEnded, 1},
    Case{"OnlyWhiteSpace", " \n\t\n", kAllZero, kRangeEnded, 1},
    Case{"LoneSign", "-\n", kAllZero, cannotRead(
        "range of sensor: \"-\" is not a complete number", "0" + kRestUnread), 1},
    Case{"LonePoint", ". 1 1\n", kAllZero, cannotRead(
        "range of sensor: \".\" is not a complete number", "0" + kRestUnread), 1},
    Case{"ExponentWithoutDigits", "2e+x\n", kAllZero, cannotRead(
        "range of sensor: \"2e+\" is not a complete number", "0" + kRestUnread), 1},
    Case{"InfinityWordIsNotANumber", "inf 1 1\n", kAllZero, cannotRead(
        "range of sensor: \"inf\" is not a number", "0" + kRestUnread), 1},
    Case{"NanWordIsNotANumber", "2 nan 6\n", kRangeTwoRestZero, cannotRead(
        "length of room: \"nan\" is not a number", "0" + kBreadthUnread), 1},
    Case{"HexadecimalStopsAfterItsZero", "0x10 1 1\n", kAllZero, cannotRead(
        "length of room: \"x10\" is not a number, right after the range of sensor, which was read as 0",
        "0" + kBreadthUnread), 1},
    Case{"BinaryGarbage", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18), kAllZero,
         cannotRead("range of sensor: \"\\x89PNG\" is not a number", "0" + kRestUnread), 1},
    Case{"NulByteAsRange", std::string("\0 10 10\n", 8), kAllZero,
         cannotRead("range of sensor: \"\\x00\" is not a number", "0" + kRestUnread), 1},
    Case{"NulByteAfterTheRange", std::string("2\0 10 10\n", 9), kRangeTwoRestZero, cannotRead(
        "length of room: \"\\x00\" is not a number, right after the range of sensor, which was read as 2",
        "0" + kBreadthUnread), 1},
    Case{"TenThousandDigitRange", "3." + std::string(9998, '0') + " 10 10\n", kThreeTenTen, "", 0},
    Case{"TenThousandDigitOverflow", "1" + std::string(9999, '0') + " 1 1\n", kPipedHead + kRule + "\n" +
        "Total number of sensors required: 0\n"
        "\t0 number of sensors required for length at intervals of 0m\n"
        "\tat 0m\n"
        "\t0 number of sensors required for breath at intervals of 0m\n"
        "\tat 0m\n", cannotRead("range of sensor: \"100000000000000000000000...\" is beyond the largest value a "
        "32-bit float can hold, 3.40282e+038", "3.40282e+038" + kRestUnread), 1},
    Case{"MegabyteOfWhiteSpaceFirst", std::string(1 << 20, ' ') + "\n\t3 10 10\n", kThreeTenTen, "", 0},
    Case{"RangeTooLarge", "1e39 1 1\n", kPipedHead + kRule + "\n" +
        "Total number of sensors required: 0\n"
        "\t0 number of sensors required for length at intervals of 0m\n"
        "\tat 0m\n"
        "\t0 number of sensors required for breath at intervals of 0m\n"
        "\tat 0m\n", cannotRead("range of sensor: \"1e39\" is beyond the largest value a 32-bit float can hold, "
        "3.40282e+038", "3.40282e+038" + kRestUnread), 1},

    // A count above 2^31 (here +infinity) would list positions for ever: the
    // list is left out, the rest of the report written.
    Case{"EndlessListsAreRefused", "0\n5\n5\n", kPipedHead + kRule + "\n" +
        "Total number of sensors required: inf\n"
        "\tinf number of sensors required for length at intervals of 0m\n"
        "\tinf number of sensors required for breath at intervals of 0m\n",
        "sensor-layout: positions along the length and breadth are not listed: "
        "a range of 0 needs infinitely many sensors\n", 1},
    Case{"CountTooLargeForAFloat", "1e-30 1e10 1\n", kPipedHead + kRule + "\n" +
        "Total number of sensors required: inf\n"
        "\tinf number of sensors required for length at intervals of 0m\n"
        "\t1e+030 number of sensors required for breath at intervals of 1e-030m\n",
        "sensor-layout: positions along the length are not listed: the length over the range, "
        "1e+010 / 1e-030, is too many sensors to count\n"
        "sensor-layout: positions along the breadth are not listed: 1000000015047466219876688855040 "
        "sensors are more than the 2147483648 a list can hold\n", 1},
    Case{"FiniteCountAboveTheCounterIsRefused", "1e-9\n3\n0\n", kPipedHead + kRule + "\n" +
        "Total number of sensors required: 0\n"
        "\t3e+009 number of sensors required for length at intervals of 1e-009m\n"
        "\t0 number of sensors required for breath at intervals of 0m\n"
        "\tat 0m\n",
        "sensor-layout: positions along the length are not listed: 3000000000 sensors are more than the "
        "2147483648 a list can hold\n", 1},

    // The exponent width follows PRINTF_EXPONENT_DIGITS's first character.
    Case{"ExponentDigitsSetToOne", "1000000 100000 100000\n", wideRoom("04"), "", 0,
         {{"PRINTF_EXPONENT_DIGITS", "1"}}},
    Case{"ExponentDigitsSetToTwo", "1000000 100000 100000\n", wideRoom("04"), "", 0,
         {{"PRINTF_EXPONENT_DIGITS", "2"}}},
    Case{"ExponentDigitsStartingWithTwo", "1000000 100000 100000\n", wideRoom("04"), "", 0,
         {{"PRINTF_EXPONENT_DIGITS", "29"}}},
    Case{"ExponentDigitsSetToZero", "1000000 100000 100000\n", wideRoom("04"), "", 0,
         {{"PRINTF_EXPONENT_DIGITS", "0"}}},
    Case{"ExponentDigitsSetToThree", "1000000 100000 100000\n", wideRoom("004"), "", 0,
         {{"PRINTF_EXPONENT_DIGITS", "3"}}},
    Case{"ExponentDigitsSetEmpty", "1000000 100000 100000\n", wideRoom("004"), "", 0,
         {{"PRINTF_EXPONENT_DIGITS", ""}}},
    Case{"ExponentDigitsLongValue", "1000000 100000 100000\n", wideRoom("04"), "", 0,
         {{"PRINTF_EXPONENT_DIGITS", "1" + std::string(100000, '7')}}}
), caseName);
// clang-format on

// Splits a position line "\tat 1m, 2m" into its entries.
std::vector<std::string> positionsOf(const std::string& line) {
    std::vector<std::string> entries;
    const std::string prefix = "\tat ";
    EXPECT_EQ(line.substr(0, prefix.size()), prefix);
    std::size_t start = prefix.size();
    while (start <= line.size()) {
        const std::size_t comma = line.find(", ", start);
        entries.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 2;
    }
    return entries;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    EXPECT_EQ(start, text.size()) << "output does not end with a newline";
    return lines;
}

TEST(EndToEndLongLists, ListEveryPositionInOrder) {
    ProgramRun run;
    run.standardInput = "1\n1500\n800\n";
    run.environment.emplace_back("PRINTF_EXPONENT_DIGITS", std::nullopt);
    const ProgramResult result = runProgram(run);
    ASSERT_EQ(result.exitStatus, 0);
    const std::vector<std::string> lines = linesOf(result.standardOutput);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[3], "Total number of sensors required: 1.2e+006");
    EXPECT_EQ(lines[4], "\t1500 number of sensors required for length at intervals of 0.9993m");
    EXPECT_EQ(lines[6], "\t800 number of sensors required for breath at intervals of 0.9988m");
    const std::vector<std::string> length = positionsOf(lines[5]);
    const std::vector<std::string> breadth = positionsOf(lines[7]);
    ASSERT_EQ(length.size(), 1500u);
    ASSERT_EQ(breadth.size(), 800u);
    EXPECT_EQ(length.front(), "0.9993m");
    EXPECT_EQ(length.back(), "1499m");
    EXPECT_EQ(breadth.front(), "0.9988m");
    EXPECT_EQ(breadth.back(), "799m");
}

TEST(EndToEndLongLists, PositionsAreARunningSum) {
    // 197 x spacing would print 49m; the running binary32 sum drifts to 49.01m.
    ProgramRun run;
    run.standardInput = "0.25\n50\n1\n";
    const ProgramResult result = runProgram(run);
    ASSERT_EQ(result.exitStatus, 0);
    const std::vector<std::string> length = positionsOf(linesOf(result.standardOutput)[5]);
    ASSERT_EQ(length.size(), 200u);
    EXPECT_EQ(length[196], "49.01m");
}

// Output that cannot be written is never reported as success.
struct OutputFault {
    const char* name;
    StandardOutput kind;
    std::string error;
};

void PrintTo(const OutputFault& fault, std::ostream* os) { *os << fault.name; }
std::string faultName(const ::testing::TestParamInfo<OutputFault>& info) { return info.param.name; }

class OutputFaults : public ::testing::TestWithParam<OutputFault> {};

TEST_P(OutputFaults, StopWithAMessageAndStatusOne) {
    ProgramRun run;
    run.standardInput = "3\n10\n10\n";
    run.outputKind = GetParam().kind;
    const ProgramResult result = runProgram(run);
    EXPECT_EQ(result.standardError, GetParam().error);
    EXPECT_EQ(result.exitStatus, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, OutputFaults,
    ::testing::Values(
        OutputFault{"FullDevice", StandardOutput::DevFull,
                    "sensor-layout: cannot write to standard output: No space left on device\n"},
        OutputFault{"ClosedDescriptor", StandardOutput::Closed,
                    "sensor-layout: cannot write to standard output: Bad file descriptor\n"}),
    faultName);

TEST(OutputFaults, DiskFillingUpKeepsEveryByteThatFitted) {
    // The full report, then the same run with room for only part of it.
    ProgramRun run;
    run.standardInput = "0.01\n300\n2\n";
    const ProgramResult full = runProgram(run);
    ASSERT_EQ(full.exitStatus, 0);
    ASSERT_GT(full.standardOutput.size(), 100000u);

    for (const long limit : {1L, 150L, 100000L}) {
        SCOPED_TRACE(limit);
        run.outputKind = StandardOutput::LimitedFile;
        run.fileSizeLimit = limit;
        const ProgramResult cut = runProgram(run);
        EXPECT_EQ(cut.standardOutput, full.standardOutput.substr(0, static_cast<std::size_t>(limit)));
        EXPECT_EQ(cut.standardError, "sensor-layout: cannot write to standard output: File too large\n");
        EXPECT_EQ(cut.exitStatus, 1);
    }
}

// A reader that has gone away ends the program quietly, as it does any
// filter: by SIGPIPE, or where there is no such signal (Windows), with
// status 1 and no message.
TEST(ReaderGone, SigpipeEndsTheProgram) {
    ProgramRun run;
    run.standardInput = "3\n10\n10\n";
    run.outputKind = StandardOutput::BrokenPipe;
    const ProgramResult result = runProgram(run);
    EXPECT_EQ(result.standardError, "");
    if (programIsForWindows()) {
        EXPECT_EQ(result.exitStatus, 1);
    } else {
        EXPECT_EQ(result.signal, SIGPIPE);
    }
}

TEST(ReaderGone, IgnoredSigpipeStillFailsQuietly) {
    ProgramRun run;
    run.standardInput = "3\n10\n10\n";
    run.outputKind = StandardOutput::BrokenPipe;
    run.ignoreSigpipe = true;
    const ProgramResult result = runProgram(run);
    EXPECT_EQ(result.standardError, "");
    EXPECT_EQ(result.exitStatus, 1);
}

// With both streams on one screen or file, a message comes after the text it
// speaks of.
TEST(Messages, FollowEverythingOnStandardOutput) {
    ProgramRun run;
    run.standardInput = "3m\n";
    run.errorKind = StandardError::IntoOutput;
    run.environment.emplace_back("PRINTF_EXPONENT_DIGITS", std::nullopt);
    const ProgramResult result = runProgram(run);
    const std::string report = kPipedHead + kRule + "\n" +
                               "Total number of sensors required: 0\n"
                               "\t0 number of sensors required for length at intervals of 0m\n"
                               "\tat 0m\n"
                               "\t0 number of sensors required for breath at intervals of 0m\n"
                               "\tat 0m\n";
    EXPECT_EQ(result.standardOutput,
              report + cannotRead("length of room: \"m\" is not a number, right after the range of sensor, "
                                  "which was read as 3",
                                  "0" + kBreadthUnread));
    EXPECT_EQ(result.exitStatus, 1);
}

// A long list written to a file shows its progress on the terminal, and
// leaves neither the terminal nor the data marked by it.
TEST(Progress, ShownOnATerminalWhileTheListGoesElsewhere) {
    ProgramRun run;
    run.standardInput = "1\n5000000\n0.5\n";
    run.outputKind = StandardOutput::DevNull;
    run.errorKind = StandardError::Terminal;
    const ProgramResult result = runProgram(run);
    EXPECT_EQ(result.exitStatus, 0);
    const std::string& screen = result.standardError;
    const std::string first = "\rsensor-layout: listing length positions 0.0% (0 of 5000000)";
    EXPECT_EQ(screen.substr(0, first.size()), first);
    // Erased at the end: blanks over the widest line drawn, then back to its start.
    const std::size_t lastReturn = screen.rfind('\r', screen.size() - 2);
    ASSERT_NE(lastReturn, std::string::npos);
    const std::string tail = screen.substr(lastReturn);
    EXPECT_EQ(tail, "\r" + std::string(tail.size() - 2, ' ') + "\r");
    EXPECT_GE(tail.size() - 2, first.size() - 1);
    // Only the length list is long enough to be worth a progress line.
    EXPECT_EQ(screen.find("breadth"), std::string::npos);
}

TEST(Progress, NeverInTheDataNorForShortLists) {
    ProgramRun run;
    run.standardInput = "1\n5000000\n0.5\n";
    run.errorKind = StandardError::Terminal;
    const ProgramResult longList = runProgram(run);
    EXPECT_EQ(longList.exitStatus, 0);
    EXPECT_EQ(longList.standardOutput.find('\r'), std::string::npos);
    EXPECT_EQ(longList.standardOutput.find("listing"), std::string::npos);
    EXPECT_NE(longList.standardError.find("listing"), std::string::npos);

    run.standardInput = "1\n3000000\n0.5\n";  // under the threshold
    const ProgramResult shortList = runProgram(run);
    EXPECT_EQ(shortList.exitStatus, 0);
    EXPECT_EQ(shortList.standardError, "");

    // Output on the terminal too: the list itself shows the progress.
    run.standardInput = "1\n5000000\n0.5\n";
    run.outputKind = StandardOutput::Terminal;
    const ProgramResult onTerminal = runProgram(run);
    EXPECT_EQ(onTerminal.exitStatus, 0);
    EXPECT_EQ(onTerminal.standardError.find("listing"), std::string::npos);
}

// Input that cannot be read is not input that ended: the message carries the
// system's reason, and the report is still the one for unread answers.
TEST(InputFaults, UnreadableStandardInputSaysWhy) {
    const std::pair<StandardInput, std::string> cases[] = {
        {StandardInput::Closed, "sensor-layout: cannot read standard input: Bad file descriptor\n"},
        {StandardInput::Folder, "sensor-layout: cannot read standard input: Is a directory\n"},
    };
    for (const auto& [kind, message] : cases) {
        ProgramRun run;
        run.inputKind = kind;
        const ProgramResult result = runProgram(run);
        EXPECT_EQ(result.standardOutput, kAllZero);
        EXPECT_EQ(result.standardError, message);
        EXPECT_EQ(result.exitStatus, 1);
    }
}

TEST(Arguments, HelpAndVersionAnswerAndAnythingElseIsAMistake) {
    const std::string hint = "Try 'sensor-layout --help' for more information.\n";
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string startOfOutput;
        std::string error;
    } cases[] = {
        {{"--help"}, 0, "Usage: sensor-layout [--help | --version]\n", ""},
        {{"--version"}, 0, "sensor-layout 1.", ""},
        {{"3"},
         2,
         "",
         "sensor-layout: unexpected argument \"3\"; the program asks for its three numbers on standard "
         "input\n" +
             hint},
        {{"--help", "--version"},
         2,
         "",
         "sensor-layout: unexpected argument \"--help\"; the program asks for its three numbers on standard "
         "input\n" +
             hint},
    };
    for (const auto& c : cases) {
        ProgramRun run;
        run.arguments = c.arguments;
        run.standardInput = "3 10 10\n";
        const ProgramResult result = runProgram(run);
        EXPECT_EQ(result.exitStatus, c.status) << c.arguments[0];
        EXPECT_EQ(result.standardOutput.substr(0, c.startOfOutput.size()), c.startOfOutput);
        if (c.startOfOutput.empty()) {
            EXPECT_EQ(result.standardOutput, "");
        }
        EXPECT_EQ(result.standardError, c.error);
    }
}

// The version is one whole line; the answers of --help and --version are
// output like any other, and a failed write is not a success.
TEST(Arguments, AnswersAreOutputThatCanFail) {
    ProgramRun version;
    version.arguments = {"--version"};
    const ProgramResult written = runProgram(version);
    EXPECT_EQ(written.exitStatus, 0);
    EXPECT_EQ(written.standardOutput, std::string("sensor-layout ") + SENSOR_LAYOUT_PROGRAM_VERSION + "\n");
    if (programIsForWindows()) return;
    version.outputKind = StandardOutput::DevFull;
    const ProgramResult full = runProgram(version);
    EXPECT_EQ(full.exitStatus, 1);
    EXPECT_EQ(full.standardError,
              "sensor-layout: cannot write to standard output: No space left on device\n");
    // A reader gone, with SIGPIPE ignored: status 1, quietly, as for a report.
    ProgramRun help;
    help.arguments = {"--help"};
    help.outputKind = StandardOutput::BrokenPipe;
    help.ignoreSigpipe = true;
    const ProgramResult gone = runProgram(help);
    EXPECT_EQ(gone.exitStatus, 1);
    EXPECT_EQ(gone.standardError, "");
}

}  // namespace
}  // namespace sensor_layout::testing
