// What the browser page computes from its fields, checked against the
// programs' own fixed outputs and messages.
#include "page_api.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace sensor_layout {
namespace {

// Only the three measurements must be given; layout defaults to "report" and effort to the empty
// string, a pair that pagePlan accepts in the 10 x 6 case below.
PageRoom room(std::string range, std::string length, std::string breadth, std::string layout = "report",
              std::string effort = "") {
    return {std::move(range), std::move(length), std::move(breadth), std::move(layout), std::move(effort)};
}

// The figures hang together: 10 / 3 gives 3.33333 sensors a side, squared 11.1111, and 10 /
// 4.33333 gives the 2.308m interval. Four multiples of it fit within 10m, as a fifth would be at
// 11.54m.
constexpr const char* kReport3x10x10 =
    "____________________________________________________________________\n"
    "Total number of sensors required: 11.1111\n"
    "\t3.33333 number of sensors required for length at intervals of 2.308m\n"
    "\tat 2.308m, 4.615m, 6.923m, 9.231m\n"
    "\t3.333 number of sensors required for breath at intervals of 2.308m\n"
    "\tat 2.308m, 4.615m, 6.923m, 9.231m\n";

TEST(PageReport, IsTheConsoleBlockAfterThePrompts) {
    const PageReport report = pageReport(room("3", "10", "10"));
    EXPECT_EQ(report.text, kReport3x10x10);
    EXPECT_EQ(report.problem, "");
}

TEST(PageReport, AnUnreadableFieldGivesTheConsoleMessage) {
    // Not square: the message must name the field that failed.
    const PageReport report = pageReport(room("3", "10", "x4"));
    // rfind with position 0 matches only at the start of the string, so this is a prefix test. The
    // report's text is still expected beside the problem.
    EXPECT_EQ(report.text.rfind("____", 0), 0U) << report.text;
    EXPECT_EQ(report.problem.rfind("sensor-layout: could not read the breadth of room: ", 0), 0U)
        << report.problem;
    EXPECT_EQ(report.problem.back(), '\n');
}

TEST(PageReport, ALongReportIsCutWithItsOwnMessage) {
    // Every byte of the short report fits in exactly its own size, and one
    // byte less cuts it.
    const std::string whole = kReport3x10x10;
    const PageReport fits = pageReport(room("3", "10", "10"), whole.size());
    EXPECT_EQ(fits.text, whole);
    EXPECT_EQ(fits.problem, "");
    // The last byte of the whole report is its newline, so a limit one lower drops just that and
    // must still set the problem.
    const PageReport cut = pageReport(room("3", "10", "10"), whole.size() - 1);
    EXPECT_EQ(cut.text, whole.substr(0, whole.size() - 1));
    EXPECT_EQ(cut.problem,
              "sensor-layout: the report is longer than this page shows; the sensor-layout program writes it "
              "whole\n");
}

TEST(PagePlan, MakesTheProgramsPlanInEveryFormat) {
    const PagePlan page = pagePlan(room("2", "10", "6"));
    // ASSERT ends the test here, since the checks below mean nothing without a plan.
    ASSERT_EQ(page.problem, "");
    // The report layout of a 10 x 6 room at range 2: 5 by 3 sensors, the
    // first at (10/6, 6/4) as its float's shortest text.
    const std::string csv = pageFile(page.plan, PlanFormat::Csv);
    EXPECT_EQ(csv.rfind("x,y\n1.6666666,1.5\n", 0), 0U) << csv;
    // 10 / 2 = 5 along the length times 6 / 2 = 3 along the breadth.
    EXPECT_EQ(page.plan.sensorCount(), 15U);
    EXPECT_EQ(pageFile(page.plan, PlanFormat::Svg).rfind("<?xml", 0), 0U);
    EXPECT_NE(pageFile(page.plan, PlanFormat::Json).find("\"sensors\""), std::string::npos);
    EXPECT_EQ(pageFile(page.plan, PlanFormat::Dxf).rfind("0\nSECTION\n", 0), 0U);
}

TEST(PagePlan, FieldsAreNeverTakenForOptions) {
    struct Case {
        PageRoom room;
        const char* messageStart;
    };
    // Each row spoils one field, except the last: its sizes are read as numbers, and it is the
    // plan that fails. An effort is refused with the report layout, so "1" fails there.
    const Case cases[] = {
        {room("--version", "10", "6"), "sensor-plan: RANGE must be a number"},
        {room("-3", "10", "6"), "sensor-plan: RANGE must be"},
        {room("2", "10", "--help"), "sensor-plan: BREADTH must be a number"},
        {room("2", "10", "6", "--version"), "sensor-plan: --layout"},
        {room("2", "10", "6", "fewest", "--help"), "sensor-plan: --effort"},
        {room("2", "10", "6", "fewest", "11"), "sensor-plan: --effort"},
        {room("2", "10", "6", "report", "1"), "sensor-plan: --effort"},
        {room("2", "1e30", "1e30"), "sensor-plan: no plan: "},
    };
    for (const Case& each : cases) {
        const PagePlan page = pagePlan(each.room);
        EXPECT_EQ(page.problem.rfind(each.messageStart, 0), 0U)
            << each.room.range << " " << each.room.breadth << " " << each.room.layout << ": " << page.problem;
        // The first newline must also be the last character, so the message is exactly one line.
        // An empty problem would pass here, as both sides become npos, but the prefix check above
        // catches it.
        EXPECT_EQ(page.problem.find('\n'), page.problem.size() - 1) << page.problem;
    }
}

}  // namespace
}  // namespace sensor_layout
