// The floor a layout leaves out: held to a lattice of floor points, each
// judged by distance and the segment test alone, away from the gaps' edges
// by a small share of the reach; and layouts that cover to the very limit,
// where a cover drawn inside its reach would leave slivers.
#include "uncovered_regions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace sensor_layout {
namespace {

Polygon rectangle(double left, double bottom, double right, double top) {
    return {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
}

// How far past the reach, or short of it, a lattice point must be for the
// test to judge it: well beyond the hair the covers are drawn larger.
constexpr double kJudged = 1e-3;

void expectRegionsMatchTheLattice(const Floor& floor, const std::vector<Point>& sensors, double radius,
                                  SightRule rule) {
    const auto regions = uncoveredRegions(floor, sensors, radius, rule);
    ASSERT_TRUE(regions.has_value());
    const Box box = boxOf(floor.outline);
    const bool sight = sightMatters(floor, rule);
    const int steps = 120;
    int gaps = 0;
    // Points off the walls' lines, where inside and out are told apart.
    for (int i = 0; i < steps; ++i) {
        for (int j = 0; j < steps; ++j) {
            const Point p{box.left + (box.right - box.left) * (i + 0.5) / steps,
                          box.bottom + (box.top - box.bottom) * (j + 0.5) / steps};
            if (!onFloor(p, floor, 0.0)) continue;
            double nearest = std::numeric_limits<double>::infinity();
            for (const Point s : sensors) {
                if (sight && !seesAlong(s, p, floor, rule == SightRule::WallsAndColumns, 1e-9)) continue;
                nearest = std::min(nearest, distance(s, p));
            }
            if (nearest > radius * (1 + kJudged)) {
                ++gaps;
                EXPECT_TRUE(inRegions(p, *regions)) << "uncovered " << p.x << " " << p.y;
            } else if (nearest < radius * (1 - kJudged)) {
                EXPECT_FALSE(inRegions(p, *regions)) << "covered " << p.x << " " << p.y;
            }
        }
    }
    EXPECT_GT(gaps, 0);  // the cases are chosen to leave some out
}

TEST(UncoveredRegions, AreTheFloorOutOfReach) {
    // An L with a column in its corner and its sensors too few.
    const Floor l{{{0, 0}, {12, 0}, {12, 3}, {5, 3}, {5, 7}, {0, 7}}, {rectangle(1, 1, 2, 2)}};
    const std::vector<Point> sensors{{3, 1.5}, {9, 1.5}, {2.5, 5.5}};
    for (const SightRule rule : {SightRule::None, SightRule::Walls, SightRule::WallsAndColumns}) {
        SCOPED_TRACE(static_cast<int>(rule));
        expectRegionsMatchTheLattice(l, sensors, 2.2, rule);
    }
    // Walls hide the far arm from a sensor round the corner that reaches it.
    expectRegionsMatchTheLattice(l, {{11, 1.37}}, 8.0, SightRule::Walls);
}

TEST(UncoveredRegions, ASensorOnAColumnsCornerSeesRoundIt) {
    // The column lies behind the sensor to its lower left: its far corner
    // straight behind it, where the view's first and last rays meet.
    const Floor room{rectangle(0, 0, 6, 4), {rectangle(2.4, 1.4, 3, 2)}};
    expectRegionsMatchTheLattice(room, {{3, 2}, {5, 1}}, 1.5, SightRule::WallsAndColumns);
    // Its cover goes round once: no place twice, as a spike back along the
    // column's edge would have (which the cut takes for a broken polygon).
    const Polygon cover = seenCover(sightIndex(room, SightRule::WallsAndColumns), {3, 2}, 1.5);
    std::vector<Point> sorted = cover;
    std::sort(sorted.begin(), sorted.end(), byXThenY);
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
}

TEST(UncoveredRegions, LeaveNoSliverWhereTheLayoutCoversToTheLimit) {
    // Four sensors whose reaches meet at the room's middle and corners
    // exactly: covered, with no margin anywhere along the reaches' arcs
    // (which meet off any corner a cover drawn round them might have).
    const Floor square{rectangle(0, 0, 2, 3), {}};
    const std::vector<Point> sensors{{0.5, 0.75}, {1.5, 0.75}, {0.5, 2.25}, {1.5, 2.25}};
    const double radius = std::sqrt(0.25 + 0.5625);
    for (const SightRule rule : {SightRule::None, SightRule::WallsAndColumns}) {
        const auto regions = uncoveredRegions(square, sensors, radius, rule);
        ASSERT_TRUE(regions.has_value());
        EXPECT_TRUE(regions->empty()) << regions->size();
    }
    // A corner cut out, so that walls can hide and views are cast: every
    // sensor still sees the middle, where the reaches meet.
    const Floor notched{{{0, 0}, {2, 0}, {2, 3}, {0.1, 3}, {0.1, 2.9}, {0, 2.9}}, {}};
    const auto regions = uncoveredRegions(notched, sensors, radius, SightRule::Walls);
    ASSERT_TRUE(regions.has_value());
    EXPECT_TRUE(regions->empty()) << regions->size();
}

TEST(UncoveredRegions, ListTheLargestFirstWithTheirHoles) {
    // A sensor in the middle of a long room covers a band across it,
    // leaving the ends; one near the left end leaves less there. And an
    // island covered inside a gap is the gap's hole.
    const Floor room{rectangle(0, 0, 20, 2), {}};
    const auto two = uncoveredRegions(room, {{10, 1}, {1, 1}}, 1.5, SightRule::None);
    ASSERT_TRUE(two.has_value());
    ASSERT_EQ(two->size(), 2U);
    EXPECT_GT(boxOf((*two)[0].outline).left, 10.0);
    EXPECT_LT(boxOf((*two)[1].outline).right, 10.0);
    const Floor hall{rectangle(0, 0, 10, 10), {}};
    const auto island = uncoveredRegions(hall, {{5, 5}}, 1.0, SightRule::None);
    ASSERT_TRUE(island.has_value());
    ASSERT_EQ(island->size(), 1U);
    EXPECT_EQ((*island)[0].columns.size(), 1U);
    EXPECT_FALSE(inRegions({5, 5}, *island));
    EXPECT_TRUE(inRegions({1, 1}, *island));
}

}  // namespace
}  // namespace sensor_layout
