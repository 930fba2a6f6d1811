// Where a sensor's label goes beside its dot: clear of the other labels
// and dots, and on its own room's floor where a side of the dot allows.
#include "drawing_legends.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sensor_layout {
namespace {

// 10 wide, 6 high, with a column: labels 2 wide and 0.5 high, dots 0.1.
const Floor kRoom{{{0, 0}, {10, 0}, {10, 6}, {0, 6}}, {{{4, 2}, {5, 2}, {5, 3}, {4, 3}}}};
constexpr double kWidth = 2.0;
constexpr double kHeight = 0.5;
constexpr double kMarker = 0.1;

TEST(LabelPlaces, StayOnTheRoomsFloorWhereASideAllows) {
    struct Case {
        const char* where;
        Point sensor;
        bool right;  // the label starts right of the dot, else left
        bool above;  // its baseline is above the dot, else below
    };
    const Case cases[] = {
        {"in the open", {2, 1}, true, true},
        {"by the right wall", {9.5, 1}, false, true},
        {"under the top wall", {1, 5.9}, true, false},
        {"in the top right corner", {9.5, 5.9}, false, false},
        // Left of the column: to its right the label would run into it.
        {"beside the column", {3.8, 2.2}, false, true},
    };
    for (const Case& each : cases) {
        const std::vector<Point> places = labelPlaces({each.sensor}, {kWidth}, kHeight, kMarker, &kRoom);
        ASSERT_EQ(places.size(), 1U);
        EXPECT_EQ(places[0].x > each.sensor.x, each.right) << each.where;
        EXPECT_EQ(places[0].y > each.sensor.y, each.above) << each.where;
        // Without the room, above to the right, as before.
        const std::vector<Point> anywhere = labelPlaces({each.sensor}, {kWidth}, kHeight, kMarker);
        EXPECT_GT(anywhere[0].x, each.sensor.x) << each.where;
        EXPECT_GT(anywhere[0].y, each.sensor.y) << each.where;
    }
}

TEST(LabelPlaces, ClearOfOtherLabelsComesBeforeTheFloor) {
    // Two sensors a hair apart by the right wall: the first label goes left
    // above; for the second that side meets it, and left below is the
    // first side both clear and on the floor.
    const std::vector<Point> sensors{{9.5, 3}, {9.5, 3.05}};
    const std::vector<Point> places = labelPlaces(sensors, {kWidth, kWidth}, kHeight, kMarker, &kRoom);
    ASSERT_EQ(places.size(), 2U);
    const Box first = labelBox(places[0], kWidth, kHeight);
    const Box second = labelBox(places[1], kWidth, kHeight);
    EXPECT_FALSE(first.left < second.right && second.left < first.right && first.bottom < second.top &&
                 second.bottom < first.top);
    for (const Point p : places) EXPECT_LT(p.x + kWidth, 10.0);
}

}  // namespace
}  // namespace sensor_layout
