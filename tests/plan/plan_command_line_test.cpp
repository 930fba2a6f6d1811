#include "plan_command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_name.h"

namespace sensor_layout {
namespace {

CommandLine read(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "sensor-plan");
    std::vector<const char*> argv;
    argv.reserve(arguments.size());
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    return readCommandLine(static_cast<int>(argv.size()), argv.data(), "9.9.9");
}

struct FormatCase {
    const char* name;
    std::vector<std::string> arguments;
    PlanFormat format;
};
SENSOR_LAYOUT_PRINTS_NAME(FormatCase)

class Formats : public testing::TestWithParam<FormatCase> {};

// Without --format, -o's extension picks the format; a name without one
// of the four extensions keeps the default, which is CSV for a schedule.
TEST_P(Formats, FollowTheOutputName) {
    const CommandLine command = read(GetParam().arguments);
    ASSERT_EQ(command.action, CommandAction::Run) << command.text;
    EXPECT_EQ(command.request.format, GetParam().format);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Formats,
    testing::Values(
        FormatCase{"NoOutput", {"3", "10", "10"}, PlanFormat::Svg},
        FormatCase{"SvgName", {"-o", "office.svg", "3", "10", "10"}, PlanFormat::Svg},
        FormatCase{"CsvName", {"-o", "office.csv", "3", "10", "10"}, PlanFormat::Csv},
        FormatCase{"UpperCaseJson", {"--output", "OFFICE.JSON", "3", "10", "10"}, PlanFormat::Json},
        FormatCase{"DxfName", {"-o", "a/b.c/office.dxf", "3", "10", "10"}, PlanFormat::Dxf},
        FormatCase{"DotInFolderOnly", {"-o", "plans.csv/office", "3", "10", "10"}, PlanFormat::Svg},
        FormatCase{"OtherExtension", {"-o", "office.dxf.bak", "3", "10", "10"}, PlanFormat::Svg},
        FormatCase{"StandardOutput", {"-o", "-", "--format", "json", "3", "10", "10"}, PlanFormat::Json},
        FormatCase{"AgreeingPair", {"--format", "dxf", "-o", "office.DXF", "3", "10", "10"}, PlanFormat::Dxf},
        FormatCase{"ScheduleDefault", {"--rooms", "rooms.csv"}, PlanFormat::Csv},
        FormatCase{"ScheduleToJsonName", {"--rooms", "rooms.csv", "-o", "out.json"}, PlanFormat::Json},
        FormatCase{"ScheduleSensors", {"--rooms", "rooms.csv", "--layout", "fewest"}, PlanFormat::Json},
        FormatCase{"ScheduleSensorsToCsv",
                   {"--rooms", "rooms.csv", "--layout", "covering", "-o", "s.csv"},
                   PlanFormat::Csv}),
    CaseName());

struct RefusedCase {
    const char* name;
    std::vector<std::string> arguments;
    const char* message;
};
SENSOR_LAYOUT_PRINTS_NAME(RefusedCase)

class Refused : public testing::TestWithParam<RefusedCase> {};

// An option that would change nothing, or two that disagree, stop the run.
TEST_P(Refused, WithItsMessage) {
    const CommandLine command = read(GetParam().arguments);
    EXPECT_EQ(command.action, CommandAction::Refused);
    EXPECT_EQ(command.text, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Refused,
    testing::Values(
        RefusedCase{
            "FormatAgainstName",
            {"--format", "csv", "-o", "office.svg", "3", "10", "10"},
            "--format csv does not match -o \"office.svg\": give a file name ending in .csv, or leave "
            "--format out"},
        RefusedCase{"EffortWithoutFewest",
                    {"--effort", "5", "3", "10", "10"},
                    "--effort sets how long the fewest layout searches: it needs --layout fewest"},
        RefusedCase{"EffortWithReport",
                    {"--layout", "report", "--effort", "5", "3", "10", "10"},
                    "--effort sets how long the fewest layout searches: it needs --layout fewest"},
        RefusedCase{"EffortWithCovering",
                    {"--layout", "covering", "--effort", "0", "3", "10", "10"},
                    "--effort sets how long the fewest layout searches: it needs --layout fewest"},
        RefusedCase{"ReportLayoutWithSchedule",
                    {"--rooms", "rooms.csv", "--layout", "report"},
                    "--rooms --layout writes each room's sensors in the covering or fewest layout; without "
                    "--layout it reports every layout's figures, the calculator's grid among them"},
        RefusedCase{"EffortWithScheduleCovering",
                    {"--rooms", "rooms.csv", "--layout", "covering", "--effort", "2"},
                    "--effort sets how long the fewest layout searches: it needs --layout fewest"},
        RefusedCase{"PictureOfSchedule",
                    {"--rooms", "rooms.csv", "-o", "rooms.svg"},
                    "--rooms writes csv or json, not svg"},
        RefusedCase{"DrawingOfSchedule",
                    {"--rooms", "rooms.csv", "--format", "dxf"},
                    "--rooms writes csv or json, not dxf"},
        RefusedCase{"RoomWithSchedule",
                    {"--rooms", "rooms.csv", "3", "10", "10"},
                    "--rooms plans the schedule's rooms: give no RANGE LENGTH BREADTH"},
        RefusedCase{"EmptySchedule", {"--rooms", ""}, "--rooms needs a file name (- for standard input)"},
        RefusedCase{"EmptyScheduleJoined", {"--rooms="}, "--rooms needs a file name (- for standard input)"},
        RefusedCase{
            "EmptyOutput", {"-o", "", "3", "10", "10"}, "-o needs a file name (- for standard output)"},
        RefusedCase{"MissingBreadth", {"3", "10"}, "BREADTH is required"},
        RefusedCase{"LimitAboveLargest",
                    {"--max-sensors", "10000001", "3", "10", "10"},
                    "--max-sensors must be a whole number from 1 to 10000000, not \"10000001\""},
        RefusedCase{"LabelPrefixWithScheduleFigures",
                    {"--rooms", "rooms.csv", "--label-prefix", "D-"},
                    "--label-prefix begins the labels of a floor's sensors: a schedule's figures have none, "
                    "it needs --rooms with --layout"},
        RefusedCase{"EmptyDate",
                    {"--floor", "floor.dxf", "--format", "pdf", "--date", "", "2"},
                    "--date \"\" is not a date: give it as YYYY-MM-DD (2027-01-02)"},
        RefusedCase{"YearNought",
                    {"--floor", "floor.dxf", "--format", "pdf", "--date", "0000-02-29", "2"},
                    "--date \"0000-02-29\" is not a date: give it as YYYY-MM-DD (2027-01-02)"},
        RefusedCase{"NotALeapYear",
                    {"--floor", "floor.dxf", "--format", "pdf", "--date", "1900-02-29", "2"},
                    "--date \"1900-02-29\" is not a date: give it as YYYY-MM-DD (2027-01-02)"}),
    CaseName());

TEST(CommandLine, ReadsTheRequest) {
    const CommandLine command =
        read({"--layout", "fewest", "--effort", "3", "--max-sensors", "500", "-o", "x.dxf", "2", "10", "6"});
    ASSERT_EQ(command.action, CommandAction::Run) << command.text;
    const PlanRequest& request = command.request;
    EXPECT_EQ(request.input.layout, PlanLayout::Fewest);
    EXPECT_EQ(request.input.effort, 3);
    EXPECT_EQ(request.input.maxSensors, 500U);
    EXPECT_EQ(request.input.range, 2.0f);
    EXPECT_EQ(request.input.length, 10.0f);
    EXPECT_EQ(request.input.breadth, 6.0f);
    EXPECT_EQ(request.output, "x.dxf");
    EXPECT_EQ(request.format, PlanFormat::Dxf);
}

// A schedule searches only when asked: its effort is the least unless given.
TEST(CommandLine, ScheduleEffort) {
    EXPECT_EQ(read({"--rooms", "-"}).request.input.effort, kLeastEffort);
    EXPECT_EQ(read({"--rooms", "-", "--effort", "4"}).request.input.effort, 4);
    EXPECT_EQ(read({"--layout", "fewest", "3", "10", "10"}).request.input.effort, kDefaultEffort);
}

TEST(CommandLine, HelpAndVersion) {
    const CommandLine help = read({"--help"});
    EXPECT_EQ(help.action, CommandAction::Help);
    EXPECT_NE(help.text.find("--max-sensors"), std::string::npos);
    EXPECT_NE(help.text.find("0 (no search: the grid and rows only) to 10"), std::string::npos);
    const CommandLine version = read({"--version"});
    EXPECT_EQ(version.action, CommandAction::Version);
    EXPECT_EQ(version.text, "sensor-plan 9.9.9\n");
}

}  // namespace
}  // namespace sensor_layout
