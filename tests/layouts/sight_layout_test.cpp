// Layouts completed in sight: a sensor is added where the floor is unseen,
// and stands there even when that is on a wall.
#include "sight_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace sensor_layout {
namespace {

// From the end of one arm of an L (or a U), the other arm is unseen; its
// farthest points lie on the walls, the top and right ones among them,
// where a point is on the floor only by the walls' tolerance.
TEST(SightLayout, ASensorGoesWhereTheFloorIsUnseen) {
    const struct {
        const char* name;
        Floor floor;
        std::vector<Point> from;
        double radius;
        SightRule rule;
    } cases[] = {
        {"an L from its long arm",
         {{{0, 0}, {12, 0}, {12, 3}, {5, 3}, {5, 7}, {0, 7}}, {}},
         {{11, 1.5}},
         20.0,
         SightRule::Walls},
        {"an L turned, from its short arm",
         {{{0, 0}, {7, 0}, {7, 12}, {4, 12}, {4, 5}, {0, 5}}, {}},
         {{1, 2}},
         20.0,
         SightRule::Walls},
        {"a U from one arm",
         {{{0, 0}, {9, 0}, {9, 6}, {6, 6}, {6, 2}, {3, 2}, {3, 6}, {0, 6}}, {}},
         {{1.5, 5}},
         3.0,
         SightRule::Walls},
        // Two sensors at the left leave the middle of the right wall
        // farthest, beyond reach; a stub of wall at the left hides nothing.
        {"a room from its left",
         {{{0, 0}, {10, 0}, {10, 4}, {0, 4}, {0, 2.1}, {0.2, 2.1}, {0.2, 1.9}, {0, 1.9}}, {}},
         {{2, 0.5}, {2, 3.5}},
         5.0,
         SightRule::Walls},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const Placement placement{each.floor};
        std::vector<Point> sensors = each.from;
        std::vector<Point> gaps;
        ASSERT_FALSE(sightCoverage(each.floor, sensors, each.radius, each.rule, &gaps).fullyCovered);
        ASSERT_EQ(gaps.size(), 1U);
        const SeenLayout seen = coverInSight(placement, sensors, each.radius, each.rule, 100, false);
        ASSERT_EQ(seen.how, Completion::Covered);
        EXPECT_TRUE(seen.coverage.fullyCovered);
        ASSERT_GT(sensors.size(), each.from.size());
        // The first sensor added stands at the gap.
        EXPECT_EQ(sensors[each.from.size()].x, gaps[0].x);
        EXPECT_EQ(sensors[each.from.size()].y, gaps[0].y);
        EXPECT_LE(sightFarthestOnLattice(each.floor, sensors, each.rule, 0.05), each.radius);
        for (const Point p : sensors) EXPECT_TRUE(onFloor(p, each.floor, 1e-9)) << p.x << ", " << p.y;
    }
}

}  // namespace
}  // namespace sensor_layout
