// Coverage by line of sight: hand cases whose figures follow from the
// drawing, and the certificate held to a lattice of floor points, each
// tested against every sensor with the segment test.
#include "sight_coverage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

#include "unit_sequence.h"

namespace sensor_layout {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

Polygon rectangle(double left, double bottom, double right, double top) {
    return {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
}

// An L, its reflex corner at (5, 3): arms [0, 12] x [0, 3] and [0, 5] x [0, 7].
const Polygon kL = {{0, 0}, {12, 0}, {12, 3}, {5, 3}, {5, 7}, {0, 7}};

// Two legs 2 wide and 20 long split by a wall 0.2 thick, joined at x = 18..20.
const Polygon kHairpin = {{0, 0}, {20, 0}, {20, 4.2}, {0, 4.2}, {0, 2.2}, {18, 2.2}, {18, 2}, {0, 2}};

TEST(SightCoverage, TheSegmentStaysOnTheFloor) {
    const Floor l{kL, {}};
    const Floor room{rectangle(0, 0, 10, 4), {rectangle(4, 1.5, 6, 2.5)}};
    const struct {
        const char* name;
        const Floor& floor;
        Point a;
        Point b;
        bool columnsBlock;
        bool sees;
    } cases[] = {
        {"within one arm", l, {1, 1}, {11, 2}, true, true},
        {"across the notch", l, {10, 1.5}, {2.5, 6.5}, true, false},
        {"through the reflex corner", l, {7, 1}, {3, 5}, true, true},
        {"along a wall to the corner", l, {5, 7}, {5, 3}, true, true},
        {"along a wall and past the corner", l, {5, 7}, {5, 1}, true, true},
        {"just past the corner, outside", l, {7, 1.01}, {3, 5.01}, true, false},
        {"behind a column", room, {1, 2}, {9, 2}, true, false},
        {"through a column that lets the view by", room, {1, 2}, {9, 2}, false, true},
        {"along a column's edge", room, {1, 1.5}, {9, 1.5}, true, true},
        {"grazing a column's corner", room, {3, 1}, {5, 2}, true, false},
        {"touching a column's corner", room, {2, 0.5}, {4, 1.5}, true, true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(seesAlong(each.a, each.b, each.floor, each.columnsBlock, 1e-12), each.sees);
        EXPECT_EQ(seesAlong(each.b, each.a, each.floor, each.columnsBlock, 1e-12), each.sees);
    }
}

// The index asks only the walls and columns near a segment: the same
// answer as asking them all, for segments anywhere, from and to corners,
// and along walls, on a hall of many columns and a finely drawn round room.
TEST(SightCoverage, TheIndexAnswersAsEveryWallDoes) {
    Floor hall{rectangle(0, 0, 30, 18), {}};
    for (int i = 1; i < 10; ++i) {
        for (int j = 1; j < 6; ++j)
            hall.columns.push_back(rectangle(3 * i - 0.3, 3 * j - 0.2, 3 * i + 0.3, 3 * j + 0.2));
    }
    Floor round;
    for (int k = 0; k < 1200; ++k) {
        const double angle = 2 * 3.14159265358979 * k / 1200;
        round.outline.push_back({10 + 9 * std::cos(angle), 10 + 9 * std::sin(angle)});
    }
    round.columns = {rectangle(6, 6, 7, 7), rectangle(12, 9, 13.5, 9.5), rectangle(9, 13, 9.4, 16)};
    UnitSequence next(11);
    for (const Floor* floor : {&hall, &round}) {
        const Box box = boxOf(floor->outline);
        std::vector<Point> corners = floor->outline;
        for (const Polygon& column : floor->columns)
            corners.insert(corners.end(), column.begin(), column.end());
        const auto anywhere = [&] {
            return Point{box.left + (box.right - box.left) * next(),
                         box.bottom + (box.top - box.bottom) * next()};
        };
        const auto corner = [&] {
            return corners[static_cast<std::size_t>(next() * static_cast<double>(corners.size())) %
                           corners.size()];
        };
        for (const SightRule rule : {SightRule::Walls, SightRule::WallsAndColumns}) {
            const SightIndex index = sightIndex(*floor, rule);
            const bool columnsBlock = rule == SightRule::WallsAndColumns;
            int sees = 0;
            int blocked = 0;
            for (int k = 0; k < 3000; ++k) {
                Point a = anywhere();
                Point b = anywhere();
                if (k % 3 == 1) b = corner();
                if (k % 3 == 2) {
                    a = corner();
                    // A short way, most often along a wall or past a corner.
                    b = {a.x + 4 * (next() - 0.5), a.y + 4 * (next() - 0.5)};
                }
                if (k % 5 == 0) b = {a.x + 0.7 * (next() - 0.5), a.y + 0.7 * (next() - 0.5)};
                for (const double tolerance : {1e-12, wallTolerance(box)}) {
                    const bool plain = seesAlong(a, b, *floor, columnsBlock, tolerance);
                    ASSERT_EQ(seesAlong(a, b, index, tolerance), plain)
                        << a.x << ", " << a.y << " to " << b.x << ", " << b.y;
                    (plain ? sees : blocked) += 1;
                }
            }
            EXPECT_GT(sees, 500);
            // Convex, seen through its columns, these floors block only ways off them.
            EXPECT_GT(blocked, columnsBlock ? 500 : 20);
        }
    }
}

TEST(SightCoverage, HandCasesAtTheirFigures) {
    const Floor l{kL, {}};
    const Floor room{rectangle(0, 0, 10, 4), {rectangle(4, 1.5, 6, 2.5)}};
    const Floor hairpin{kHairpin, {}};
    const struct {
        const char* name;
        const Floor& floor;
        std::vector<Point> sensors;
        SightRule rule;
        double farthest;
    } cases[] = {
        // In the corner square, a sensor sees both arms: the farthest is the
        // far end of the long arm.
        {"an L seen whole from its corner", l, {{2.5, 1.5}}, SightRule::Walls, std::hypot(9.5, 1.5)},
        {"an L from its reflex corner", l, {{5, 3}}, SightRule::Walls, std::hypot(7, 3)},
        {"an L from one arm's end", l, {{10, 1.5}}, SightRule::Walls, kInfinity},
        {"an L from one arm's end, walls no matter", l, {{10, 1.5}}, SightRule::None, std::hypot(10, 5.5)},
        {"behind a column", room, {{1, 2}}, SightRule::WallsAndColumns, kInfinity},
        {"behind a column that lets the view by", room, {{1, 2}}, SightRule::Walls, std::hypot(9, 2)},
        // One in each leg of the hairpin, at its middle, leaves the floor
        // round the dividing wall's end unseen; one more there sees it, and
        // the farthest are the legs' far corners. From the wall between,
        // the upper leg is unseen.
        {"a hairpin, a sensor in each leg", hairpin, {{10, 1}, {10, 3.2}}, SightRule::Walls, kInfinity},
        {"a hairpin, and one at its end",
         hairpin,
         {{10, 1}, {10, 3.2}, {19, 2.1}},
         SightRule::Walls,
         std::hypot(10, 1)},
        {"a hairpin from its dividing wall", hairpin, {{5, 2}, {15, 2}}, SightRule::Walls, kInfinity},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const Coverage coverage = sightCoverage(each.floor, each.sensors, 100.0, each.rule);
        if (std::isinf(each.farthest)) {
            EXPECT_TRUE(std::isinf(coverage.farthest)) << coverage.farthest;
            EXPECT_FALSE(coverage.fullyCovered);
        } else {
            EXPECT_NEAR(coverage.farthest, each.farthest, 1e-9);
            EXPECT_TRUE(coverage.fullyCovered);
        }
    }
}

// The certificate is the supremum of the figure a lattice of floor points
// measures: never below it anywhere, and reached next to the point it names
// (a fine lattice there finds as far, or a point no sensor sees).
TEST(SightCoverage, AgreesWithALatticeOfFloorPoints) {
    const struct {
        const char* name;
        Floor floor;
        std::vector<Point> sensors;
    } cases[] = {
        {"an L", {kL, {}}, {{2, 1}, {10, 1.5}, {2.5, 5.5}}},
        {"an L, a sensor on its reflex corner", {kL, {}}, {{5, 3}, {11, 2}, {1, 6}}},
        {"a hairpin", {kHairpin, {}}, {{3, 1}, {9, 1}, {16, 1}, {19, 3}, {12, 3.2}, {4, 3.2}}},
        {"a hairpin, the wall's end unseen", {kHairpin, {}}, {{10, 1}, {10, 3.2}}},
        {"a room with columns",
         {rectangle(0, 0, 10, 6), {rectangle(2, 2, 3, 3), rectangle(6, 1, 7, 4)}},
         {{1, 1}, {5, 5}, {9, 1}, {4.5, 2.5}, {8.5, 5}}},
        // The shadow from (1, 1) past the first column's corner (4, 2) grazes
        // the second's corner (7, 3) and goes on to the far wall.
        {"columns in line",
         {rectangle(0, 0, 12, 6), {rectangle(3, 2, 4, 3), rectangle(7, 1, 8, 3)}},
         {{1, 1}, {11.5, 0.5}, {6, 5.5}}},
        // Under the column, between its bottom face and the shadow edge
        // from (1, 2) past its corner (4, 1.5), neither sensor sees.
        {"a column's shadow", {rectangle(0, 0, 10, 4), {rectangle(4, 1.5, 6, 2.5)}}, {{1, 2}, {9, 3.8}}},
        {"a U",
         {{{0, 0}, {9, 0}, {9, 6}, {6, 6}, {6, 2}, {3, 2}, {3, 6}, {0, 6}}, {}},
         {{1.5, 1}, {7.5, 1}, {1.5, 4.5}, {7.5, 4.5}, {4.5, 1}}},
    };
    int unseen = 0;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        for (const SightRule rule : {SightRule::Walls, SightRule::WallsAndColumns}) {
            const Coverage coverage = sightCoverage(each.floor, each.sensors, 100.0, rule);
            EXPECT_GE(coverage.farthest, sightFarthestOnLattice(each.floor, each.sensors, rule, 0.05) - 1e-9);
            // Blocked views only lengthen the way to the nearest sensor.
            EXPECT_GE(coverage.farthest,
                      sightCoverage(each.floor, each.sensors, 100.0, SightRule::None).farthest - 1e-9);
            // Round the point named, 0.01 each way, 0.0004 apart.
            const Point at = coverage.farthestPoint;
            const Floor around{rectangle(at.x - 0.01, at.y - 0.01, at.x + 0.01, at.y + 0.01), {}};
            double nearby = 0.0;
            for (double dx = -0.01; dx <= 0.01; dx += 0.0004) {
                for (double dy = -0.01; dy <= 0.01; dy += 0.0004) {
                    const Point q{at.x + dx, at.y + dy};
                    if (!onFloor(q, each.floor, 0.0)) continue;
                    double nearest = kInfinity;
                    for (const Point s : each.sensors) {
                        if (seesAlong(s, q, each.floor, rule == SightRule::WallsAndColumns, 1e-12))
                            nearest = std::min(nearest, distance(s, q));
                    }
                    nearby = std::max(nearby, nearest);
                }
            }
            (void)around;
            if (std::isinf(coverage.farthest)) {
                EXPECT_TRUE(std::isinf(nearby)) << at.x << ", " << at.y;
                ++unseen;
            } else {
                EXPECT_GE(nearby, coverage.farthest - 0.015) << at.x << ", " << at.y;
            }
        }
    }
    EXPECT_GE(unseen, 2);
}

// Taking one sensor out, decided round its reach from the sensors near
// it, as the whole floor's certificate without it decides.
TEST(SightCoverage, ASensorTakenOutIsDecidedRoundItsReach) {
    const Floor room{rectangle(0, 0, 12, 6), {rectangle(3, 2, 4, 3), rectangle(7, 1, 8, 3)}};
    const Floor hairpin{kHairpin, {}};
    std::vector<Point> inRoom;
    for (double x = 0.75; x < 12; x += 1.5) {
        for (double y = 0.75; y < 6; y += 1.5) inRoom.push_back({x, y});
    }
    std::vector<Point> inHairpin;
    for (double x = 1; x < 20; x += 2.5) {
        inHairpin.push_back({x, 1});
        inHairpin.push_back({x + 1, 3.2});
    }
    inHairpin.push_back({19, 2.1});
    const struct {
        const char* name;
        const Floor& floor;
        const std::vector<Point>& sensors;
        double radius;
    } cases[] = {
        {"a room with columns", room, inRoom, 1.9},
        {"a hairpin", hairpin, inHairpin, 2.4},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        for (const SightRule rule : {SightRule::None, SightRule::Walls, SightRule::WallsAndColumns}) {
            ASSERT_TRUE(sightCoverage(each.floor, each.sensors, each.radius, rule).fullyCovered);
            int spare = 0;
            int needed = 0;
            for (std::size_t i = 0; i < each.sensors.size(); ++i) {
                std::vector<Point> without = each.sensors;
                without.erase(without.begin() + static_cast<std::ptrdiff_t>(i));
                const bool covered = sightCoverage(each.floor, without, each.radius, rule).fullyCovered;
                EXPECT_EQ(sightCoversWithout(each.floor, each.sensors, i, each.radius, rule), covered) << i;
                (covered ? spare : needed) += 1;
            }
            EXPECT_GT(spare, 0);
            EXPECT_GT(needed, 0);
        }
    }
}

// A floor of many sensors certified window by window, as the whole
// floor's certificate finds it.
TEST(SightCoverage, WindowsFindWhatTheWholeFloorDoes) {
    const Floor u{{{0, 0}, {18, 0}, {18, 12}, {12, 12}, {12, 4}, {6, 4}, {6, 12}, {0, 12}},
                  {rectangle(2, 6, 3, 7), rectangle(14.5, 2, 15.5, 3)}};
    UnitSequence next(5);
    std::vector<Point> sensors;
    for (double x = 1; x < 18; x += 2) {
        for (double y = 1; y < 12; y += 2) {
            const Point p{x + 0.3 * (next() - 0.5), y + 0.3 * (next() - 0.5)};
            if (onFloor(p, u, 0.0)) sensors.push_back(p);
        }
    }
    ASSERT_GT(sensors.size(), 40U);
    // A hall of small columns, where the shadows behind each decide what is
    // seen, the sensors between them.
    Floor hall{rectangle(0, 0, 16, 10), {}};
    for (int i = 1; i < 8; ++i) {
        for (int j = 1; j < 5; ++j)
            hall.columns.push_back(rectangle(2 * i - 0.2, 2 * j - 0.15, 2 * i + 0.2, 2 * j + 0.15));
    }
    std::vector<Point> between;
    for (double x = 1; x < 16; x += 1.8) {
        for (double y = 1; y < 10; y += 2)
            between.push_back({x + 0.4 * (next() - 0.5), y + 0.4 * (next() - 0.5)});
    }
    ASSERT_GT(between.size(), 40U);
    // A room of few sensors but many corners is certified by windows too.
    Floor crowded{rectangle(0, 0, 12, 8), {}};
    for (int i = 1; i < 12; ++i) {
        for (int j = 1; j < 8; ++j) crowded.columns.push_back(rectangle(i - 0.1, j - 0.1, i + 0.1, j + 0.1));
    }
    ASSERT_GT(crowded.columns.size() * 4, 256U);
    std::vector<Point> few;
    for (double x = 1.5; x < 12; x += 2) {
        for (double y = 1.5; y < 8; y += 2)
            few.push_back({x + 0.3 * (next() - 0.5), y + 0.3 * (next() - 0.5)});
    }
    ASSERT_LE(few.size(), 40U);
    int covered = 0;
    int uncovered = 0;
    for (const auto& [floor, placed] : {std::pair<const Floor*, const std::vector<Point>*>{&u, &sensors},
                                        {&hall, &between},
                                        {&crowded, &few}}) {
        for (const SightRule rule : {SightRule::Walls, SightRule::WallsAndColumns}) {
            for (const double radius : {1.3, 1.6, 2.2}) {
                SCOPED_TRACE(radius);
                const Coverage windows = sightCoverage(*floor, *placed, radius, rule);
                const Coverage whole = sightCoverageWhole(*floor, *placed, radius, rule);
                (whole.fullyCovered ? covered : uncovered) += 1;
                EXPECT_EQ(windows.fullyCovered, whole.fullyCovered);
                if (whole.fullyCovered) {
                    EXPECT_NEAR(windows.farthest, whole.farthest, 1e-12);
                } else {
                    EXPECT_GT(windows.farthest, radius);
                }
            }
        }
    }
    EXPECT_GT(covered, 2);
    EXPECT_GT(uncovered, 2);
}

TEST(SightCoverage, ACoveredFloorIsCoveredOnlyWhereSensorsSee) {
    // At a reach the straight-line rule calls covering, the hairpin's upper
    // leg is out of view of the sensors in the lower one.
    const Floor hairpin{kHairpin, {}};
    const std::vector<Point> lower{{2.5, 1}, {7.5, 1}, {12.5, 1}, {17.5, 1}};
    EXPECT_TRUE(sightCoverage(hairpin, lower, 4.5, SightRule::None).fullyCovered);
    const Coverage seen = sightCoverage(hairpin, lower, 4.5, SightRule::Walls);
    EXPECT_FALSE(seen.fullyCovered);
    EXPECT_GT(seen.farthestPoint.y, 2.2 - 1e-9);
    EXPECT_LT(seen.coveredShare, 0.75);
    EXPECT_GT(seen.coveredShare, 0.45);
}

}  // namespace
}  // namespace sensor_layout

namespace sensor_layout {
namespace {

// A floor a rounding wider or taller than a whole number of windows (as
// one read from longitude and latitude is) is not given a window a hair
// wide: the last window of the row or column takes the sliver, and the
// windows still tile the floor's box.
TEST(SightCoverage, WindowsTileTheFloorWithoutASliver) {
    const struct {
        double width;
        double height;
        std::size_t across;
        std::size_t up;
    } cases[] = {
        {12.000000000100611, 15.000000000058, 4, 5},  // a hair over 4 x 5 windows of 3
        {12, 7.5, 4, 3},                              // a whole number across, half a window up
        {11.999999999, 6.01, 4, 3},                   // a hair under; a hundredth over is a window of its own
    };
    for (const auto& c : cases) {
        const Floor floor{rectangle(0, 0, c.width, c.height), {}};
        const std::vector<Box> windows = sightWindows(floor, 1.5);
        EXPECT_EQ(windows.size(), c.across * c.up) << c.width << " x " << c.height;
        double area = 0.0;
        for (const Box& window : windows) {
            EXPECT_GE(window.right - window.left, 3 * 1e-3) << c.width << " x " << c.height;
            EXPECT_GE(window.top - window.bottom, 3 * 1e-3) << c.width << " x " << c.height;
            area += (window.right - window.left) * (window.top - window.bottom);
        }
        EXPECT_NEAR(area, c.width * c.height, 1e-9) << c.width << " x " << c.height;
    }
}

}  // namespace
}  // namespace sensor_layout

namespace sensor_layout {
namespace {

// The reach a drawing shows: round as a circle of 180 chords in the open,
// and cut where the walls cut the view, its corners on the floor.
TEST(SightCoverage, TheDrawnReachIsRoundAndStopsAtTheWalls) {
    const Floor open{rectangle(0, 0, 100, 100), {}};
    const Point middle{50, 50};
    const Polygon round = seenReach(sightIndex(open, SightRule::Walls), middle, 5);
    ASSERT_GE(round.size(), 180U);
    double widest = 0.0;
    for (std::size_t i = 0; i < round.size(); ++i) {
        EXPECT_NEAR(distance(round[i], middle), 5, 1e-9);
        const Point a = round[i];
        const Point b = round[(i + 1) % round.size()];
        widest = std::max(
            widest, std::abs(std::remainder(std::atan2(b.y - 50, b.x - 50) - std::atan2(a.y - 50, a.x - 50),
                                            2 * std::numbers::pi)));
    }
    // Two degrees a chord: the drawn circle is within 1.6e-4 of its radius.
    EXPECT_LE(widest, 2 * std::numbers::pi / 180 + 1e-9);
    // In the L, from the end of the long arm: the reflex corner is a
    // corner of the view, the short arm's far side is hidden behind it.
    const Floor l{kL, {}};
    const Point sensor{10, 1.5};
    const Polygon seen = seenReach(sightIndex(l, SightRule::Walls), sensor, 10);
    for (const Point p : seen) EXPECT_TRUE(onFloor(p, l, 1e-9)) << p.x << ", " << p.y;
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](Point p) { return distance(p, {5, 3}) < 1e-5; }));
    EXPECT_TRUE(insidePolygon({4, 3.2}, seen));
    EXPECT_FALSE(insidePolygon({1, 5}, seen));
}

}  // namespace
}  // namespace sensor_layout
