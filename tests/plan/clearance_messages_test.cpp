// What sensor-plan says of a room it has no plan for: the point and the
// figures in the drawing's unit, and never an infinite distance.
#include "clearance_messages.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace sensor_layout {
namespace {

TEST(ClearanceMessages, AnUncertifiedRoomIsToldByItsFarthestPoint) {
    FloorLayout planned;
    planned.shortfall = FloorShortfall::Uncertified;
    planned.outOfReach = {12.5, 0.25};
    planned.coverage.farthest = 1.0625;
    const std::string which = "\"Hall\" (feature 2)";
    EXPECT_EQ(
        clearanceShortfall(which, planned, 0.0f, 1.0, 6),
        "no plan for the room \"Hall\" (feature 2): the layout found leaves the point (12.5, 0.25) 1.0625 m "
        "from the nearest sensor that sees it, beyond their reach of 1 m (half of RANGE), and sensors added "
        "there did not close the gap");
    // A point no sensor sees is infinitely far: said so, not as "inf".
    planned.coverage.farthest = std::numeric_limits<double>::infinity();
    EXPECT_EQ(
        clearanceShortfall(which, planned, 0.0f, 3.75, 0),
        "no plan for the room \"Hall\" (feature 2): the layout found leaves the point (12.5, 0.25) seen by "
        "no sensor, beyond their reach of 3.75 (half of RANGE), and sensors added there did not close the "
        "gap");
}

}  // namespace
}  // namespace sensor_layout
