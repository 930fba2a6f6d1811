// A schedule given to the page: planned once into both the CSV and the
// JSON the program writes, with its messages.
#include "page_schedule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sensor_layout {
namespace {

// Not square, and one room by its outline, so that the figures of a
// rectangle and of an outline are both written.
constexpr const char* kSchedule =
    "name,range,length,breadth,outline,area\n"
    "Meeting,2.5,6,4,,24\n"
    "Hall,3,,,0 0; 10 0; 10 6; 4 6; 4 3; 0 3,48\n";

TEST(PageSchedule, PlansEachRoomOnceIntoBothFiles) {
    std::vector<std::string> told;
    const PageSchedule schedule = pageSchedule(
        {}, "rooms.csv", kSchedule, [&](const ScheduleRoom& room, std::uint64_t done, std::uint64_t all) {
            told.push_back(room.name + " " + std::to_string(done) + "/" + std::to_string(all));
        });
    ASSERT_EQ(schedule.problem, "");
    EXPECT_EQ(told, (std::vector<std::string>{"Meeting 1/2", "Hall 2/2"}));
    EXPECT_EQ(schedule.rooms, 2U);
    EXPECT_EQ(
        schedule.notes,
        (std::vector<std::string>{"schedule \"rooms.csv\": the column \"area\" of the header is not read"}));
    EXPECT_EQ(schedule.csv.rfind("name,range,length,breadth,", 0), 0U) << schedule.csv;
    EXPECT_NE(schedule.csv.find("\nMeeting,2.5,6,4,"), std::string::npos) << schedule.csv;
    EXPECT_NE(schedule.csv.find("\ntotal,"), std::string::npos) << schedule.csv;
    EXPECT_EQ(schedule.json.rfind("{\n  \"rooms\": [\n    {\"name\": \"Meeting\"", 0), 0U) << schedule.json;
    EXPECT_NE(schedule.json.find("\"total\": {\"rooms\": 2"), std::string::npos) << schedule.json;
}

TEST(PageSchedule, TellsTheProgramsMessages) {
    struct Case {
        PageScheduleFields fields;
        std::string text;
        const char* problem;
    };
    const Case cases[] = {
        {{}, "name,range,length,breadth\n", "sensor-plan: the schedule \"rooms.csv\" lists no rooms\n"},
        {{}, "name,range,length\nA,2,3\n", "sensor-plan: schedule \"rooms.csv\": "},
        {{"report", "", ""}, kSchedule, "sensor-plan: "},
        {{"fewest", "12", ""}, kSchedule, "sensor-plan: --effort"},
    };
    for (const Case& each : cases) {
        const PageSchedule schedule = pageSchedule(each.fields, "rooms.csv", each.text);
        EXPECT_EQ(schedule.problem.rfind(each.problem, 0), 0U) << each.text << ": " << schedule.problem;
        EXPECT_EQ(schedule.csv, "");
        EXPECT_EQ(schedule.json, "");
    }
}

}  // namespace
}  // namespace sensor_layout
