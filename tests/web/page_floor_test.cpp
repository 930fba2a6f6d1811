// A floor planned in the page, then changed by hand there: each sensor
// dragged, added or removed lands where the picture shows it, and the
// room is certified again as sensor-plan --check certifies a layout.
#include "page_floor.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "sensor_labels.h"

namespace sensor_layout {
namespace {

// Two rooms side by side, 6 x 4 and 4 x 4 metres: the picture's frame
// starts at their top left corner, (0, 4).
constexpr const char* kFloor = R"({"type": "FeatureCollection", "features": [
  {"type": "Feature", "properties": {"name": "Office"},
   "geometry": {"type": "Polygon", "coordinates": [[[0, 0], [6, 0], [6, 4], [0, 4], [0, 0]]]}},
  {"type": "Feature", "properties": {"name": "Store"},
   "geometry": {"type": "Polygon", "coordinates": [[[6, 0], [10, 0], [10, 4], [6, 4], [6, 0]]]}}]})";

PageFloor plannedFloor() {
    // Strings moved in: GCC 12 takes a short literal assigned to one of
    // them here for an overlapping copy (a false -Wrestrict).
    PageFloorFields fields;
    std::string range = "5";
    std::string units = "m";
    fields.range = std::move(range);
    fields.units = std::move(units);
    PageFloor floor = pageFloor(fields, "floor.geojson", kFloor);
    EXPECT_EQ(floor.problem, "");
    while (planNextRoom(floor)) {
    }
    EXPECT_EQ(floor.layouts.size(), 2U);
    return floor;
}

std::vector<PlacedSensor> shown(const PageFloor& floor, std::size_t room) {
    std::vector<PlacedSensor> sensors;
    for (std::size_t i = 0; i < floor.layouts[room].sensors.size(); ++i) {
        const Point p = floor.layouts[room].sensors[i];
        sensors.push_back({{p.x, 4 - p.y}, ""});
    }
    return sensors;
}

TEST(PageFloor, PlansOneLevelAtATime) {
    // Its picture is edited room by room: every level at once is the
    // program's, a sheet a level.
    PageFloorFields fields;
    std::string range = "5";
    std::string level = "all";
    fields.range = std::move(range);
    fields.level = std::move(level);
    const PageFloor floor = pageFloor(fields, "floor.geojson", kFloor);
    EXPECT_EQ(
        floor.problem,
        "sensor-plan: the page plans one level at a time: choose it under Level (sensor-plan --level all "
        "plans each)\n");
}

TEST(PageFloorEdit, ASensorDraggedAwayLeavesItsGapAndDraggedBackClosesIt) {
    PageFloor floor = plannedFloor();
    const std::string planned = pageFloorFile(floor, PlanFormat::Csv);
    std::vector<PlacedSensor> office = shown(floor, 0);
    ASSERT_GE(office.size(), 2U);
    // Labels as the plan numbered them, each kept from now on.
    office[0].label = "S-001";
    office[1].label = "S-002";
    for (std::size_t i = 2; i < office.size(); ++i) office[i].label = sensorLabel("S-", i + 1);
    const std::vector<PlacedSensor> back = office;
    // Dragged to the office's far corner: its gap shows in the row and the files.
    office[0].at = {5.9, 0.1};
    ASSERT_TRUE(editRoom(floor, 0, office));
    EXPECT_EQ(nlohmann::json::parse(pageRoomRow(floor, 0))["status"], "not covered");
    const nlohmann::json plan = nlohmann::json::parse(pageFloorFile(floor, PlanFormat::Json));
    EXPECT_EQ(plan["layout"], "checked");
    EXPECT_FALSE(plan["rooms"][0]["check"]["uncovered"].empty());
    EXPECT_EQ(plan["rooms"][0]["sensors"][0], nlohmann::json::parse("[5.9, 3.9]"));
    EXPECT_TRUE(plan["rooms"][1]["coverage"]["fullyCovered"]);
    EXPECT_NE(pageFloorFile(floor, PlanFormat::Svg).find("class=\"uncovered\""), std::string::npos);
    // Back where it was: covered, and the same file as the plan's.
    ASSERT_TRUE(editRoom(floor, 0, back));
    EXPECT_EQ(nlohmann::json::parse(pageRoomRow(floor, 0))["status"], "covered");
    EXPECT_EQ(pageFloorFile(floor, PlanFormat::Csv), planned);
}

TEST(PageFloorEdit, AddedSensorsTakeTheNextNumberAndOnesPastAWallStopAtIt) {
    PageFloor floor = plannedFloor();
    const std::size_t before = floor.layouts[0].sensors.size() + floor.layouts[1].sensors.size();
    std::vector<PlacedSensor> store = shown(floor, 1);
    // The store's sensors with their labels, as the plan's JSON gives them.
    for (std::size_t i = 0; i < store.size(); ++i)
        store[i].label = sensorLabel("S-", floor.layouts[0].sensors.size() + i + 1);
    store.push_back({{8, 2}, ""});         // added in the store
    store.push_back({{12, -1}, "moved"});  // dragged past its corner
    ASSERT_TRUE(editRoom(floor, 1, store));
    const FloorLayout& layout = floor.layouts[1];
    ASSERT_EQ(layout.sensors.size(), store.size());
    EXPECT_EQ(layout.labels[store.size() - 2], sensorLabel("S-", before + 1));
    EXPECT_EQ(layout.labels.back(), "moved");
    EXPECT_EQ(layout.sensors.back().x, 10);
    EXPECT_EQ(layout.sensors.back().y, 4);
    // The office's sensors kept their numbers.
    EXPECT_EQ(floor.layouts[0].labels.front(), "S-001");
    EXPECT_FALSE(editRoom(floor, 2, store));
}

}  // namespace
}  // namespace sensor_layout
