// Layouts on floors of any outline: every one covers all of its floor (by
// its own certificate and by a lattice of floor points), every sensor
// stands on the floor, and no layout beats the lower bound.
#include "floor_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "case_name.h"
#include "covering_bounds.h"
#include "floor_clearance.h"
#include "floor_placement.h"
#include "point_cover.h"
#include "sight_coverage.h"
#include "test_sizes.h"
#include "turned_polygon.h"

namespace sensor_layout {
namespace {

Polygon rectangle(double left, double bottom, double right, double top) {
    return {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
}

// The farthest lattice point of the floor from its nearest sensor.
double latticeFarthest(const Floor& floor, const std::vector<Point>& sensors, int steps) {
    const auto [left, bottom, right, top] = boxOf(floor.outline);
    double farthest = 0.0;
    for (int i = 0; i <= steps; ++i) {
        for (int j = 0; j <= steps; ++j) {
            const Point p{left + (right - left) * i / steps, bottom + (top - bottom) * j / steps};
            if (!onFloor(p, floor, 0.0)) continue;
            double nearest = std::numeric_limits<double>::infinity();
            for (const Point s : sensors) nearest = std::min(nearest, std::hypot(p.x - s.x, p.y - s.y));
            farthest = std::max(farthest, nearest);
        }
    }
    return farthest;
}

struct Case {
    const char* name;
    Floor floor;
    double radius;
};

std::vector<Case> cases() {
    const Polygon l = {{0, 0}, {12, 0}, {12, 3}, {5, 3}, {5, 7}, {0, 7}};
    const Polygon u = {{0, 0}, {9, 0}, {9, 6}, {6, 6}, {6, 2}, {3, 2}, {3, 6}, {0, 6}};
    const Polygon t = {{0, 4}, {4, 4}, {4, 0}, {7, 0}, {7, 4}, {11, 4}, {11, 7}, {0, 7}};
    return {
        {"L", {l, {}}, 1.5},
        {"U", {u, {}}, 1.0},
        {"T", {t, {}}, 1.2},
        {"ring round a core", {rectangle(0, 0, 10, 8), {rectangle(3, 2.5, 7, 5.5)}}, 1.3},
        {"hall with columns",
         {rectangle(0, 0, 14, 6), {rectangle(3, 2.5, 3.6, 3.1), {{9, 2}, {10, 3}, {9, 4}, {8, 3}}}},
         1.5},
        {"a rectangle turned and far away",
         {turnedPolygon(rectangle(0, 0, 11, 4), 0.4, {512345.678, 7034567.25}), {}},
         1.0},
        {"a corridor", {rectangle(0, 0, 30, 1.2), {}}, 1.0},
    };
}

TEST(FloorLayout, EveryLayoutCoversItsFloorFromTheFloor) {
    for (const Case& each : cases()) {
        for (const PlanLayout layout : {PlanLayout::Covering, PlanLayout::Fewest}) {
            SCOPED_TRACE(std::string(each.name) +
                         (layout == PlanLayout::Covering ? ", covering" : ", fewest"));
            const FloorLayout planned = planFloor(each.floor, each.radius, layout, 1, 100000);
            ASSERT_FALSE(planned.sensors.empty());
            EXPECT_TRUE(planned.coverage.fullyCovered);
            EXPECT_LE(planned.coverage.farthest, each.radius);
            EXPECT_EQ(planned.coverage.coveredShare, 1.0);
            EXPECT_LE(latticeFarthest(each.floor, planned.sensors, 300), each.radius);
            EXPECT_GE(planned.sensors.size(), planned.lowerBound);
            for (const Point p : planned.sensors) {
                EXPECT_TRUE(onFloor(p, each.floor, 1e-9)) << p.x << ", " << p.y;
            }
        }
    }
}

TEST(FloorLayout, FewestNeedsNoMoreThanTheGrid) {
    for (const Case& each : cases()) {
        const auto covering =
            planFloor(each.floor, each.radius, PlanLayout::Covering, 1, 100000).sensors.size();
        const auto fewest = planFloor(each.floor, each.radius, PlanLayout::Fewest, 1, 100000).sensors.size();
        EXPECT_LE(fewest, covering) << each.name;
    }
}

TEST(FloorLayout, TurningAndMovingARoomCostsLittle) {
    const Floor plain{rectangle(0, 0, 17, 9), {}};
    const auto straight = planFloor(plain, 1.0, PlanLayout::Fewest, 1, 100000).sensors.size();
    for (const double angle : {0.3, 1.1, 2.5}) {
        const Floor moved{turnedPolygon(plain.outline, angle, {512345.678, -7034567.25}), {}};
        const auto count = planFloor(moved, 1.0, PlanLayout::Fewest, 1, 100000).sensors.size();
        EXPECT_LE(static_cast<double>(count), std::ceil(static_cast<double>(straight) * 1.02)) << angle;
    }
}

// A floor read from longitude and latitude has its corners a part in 10^10
// or so off the figures it was drawn with, and lies elsewhere; planned in
// its own frame, rounded once, it is the same floor and gets the same plan.
TEST(FloorLayout, TheSameFloorWrittenAnotherWayGetsTheSamePlan) {
    // A hall of 24 x 15 with a bite out of a corner (an 11 m right wall
    // and a notch of 4 x 4), in straight lines and by line of sight.
    const Polygon hall{{0, 0}, {24, 0}, {24, 11}, {20, 11}, {20, 15}, {0, 15}};
    // Off by up to 3e-9 m (the rounding of a degree's last digit), in a
    // fixed pattern, 137.25 m east and 42.5 m south.
    Polygon written;
    for (std::size_t i = 0; i < hall.size(); ++i) {
        const double hair = 3e-9 * (static_cast<double>((i * 7) % 5) - 2) / 2;
        written.push_back({hall[i].x + 137.25 + hair, hall[i].y - 42.5 - hair / 3});
    }
    const struct {
        double radius;
        SightRule sight;
    } cases[] = {{1.5, SightRule::None}, {3.75, SightRule::WallsAndColumns}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "reach " << c.radius);
        const FloorLayout drawn =
            planFloor({hall, {}}, c.radius, PlanLayout::Fewest, 1, 100000, 0.0, nullptr, c.sight);
        const FloorLayout read =
            planFloor({written, {}}, c.radius, PlanLayout::Fewest, 1, 100000, 0.0, nullptr, c.sight);
        ASSERT_TRUE(drawn.coverage.fullyCovered);
        ASSERT_TRUE(read.coverage.fullyCovered);
        EXPECT_EQ(read.sensors.size(), drawn.sensors.size());
    }
}

// Rounded once in its own frame, a floor keeps round figures as they are,
// a floor a hair off them comes to the same numbers, and one whose features
// are finer than the grid is left as it is.
TEST(FloorLayout, AFloorIsRoundedOnceToItsGrid) {
    const Floor drawn{{{0, 0}, {24, 0}, {24, 2.2}, {0, 2.2}}, {rectangle(3.1, 0.7, 3.3, 1.1)}};
    const RoundedFloor same = roundedInFrame(drawn, 24);
    EXPECT_EQ(same.step, 1e-6);
    EXPECT_EQ(same.moved, 0.0);
    EXPECT_EQ(same.floor.outline, drawn.outline);
    EXPECT_EQ(same.floor.columns, drawn.columns);
    Floor off = drawn;
    for (Polygon* ring : {&off.outline, &off.columns[0]}) {
        for (Point& p : *ring) p = {p.x + 3e-9, p.y - 2e-9};
    }
    const RoundedFloor back = roundedInFrame(off, 24);
    EXPECT_EQ(back.floor.outline, drawn.outline);
    EXPECT_EQ(back.floor.columns, drawn.columns);
    EXPECT_LE(back.moved, std::sqrt(0.5) * back.step);
    EXPECT_GT(back.moved, 3e-9);
    // A spike a tenth of a step wide would close up: not rounded.
    const Floor spike{{{0, 0}, {24, 0}, {24, 15}, {12.0000001, 15}, {12.00000005, 30}, {12, 15}, {0, 15}},
                      {}};
    const RoundedFloor kept = roundedInFrame(spike, 30);
    EXPECT_EQ(kept.step, 0.0);
    EXPECT_EQ(kept.floor.outline, spike.outline);
}

Polygon regularPolygon(std::size_t corners, double radius, Point centre = {}) {
    Polygon ring;
    for (std::size_t i = 0; i < corners; ++i) {
        const double angle =
            0.3 + 2 * std::acos(-1.0) * static_cast<double>(i) / static_cast<double>(corners);
        ring.push_back({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
    }
    return ring;
}

// Rooms whose fewest count is known by construction: polygons a disc of
// radius 1 holds need one sensor, and corners pairwise more than 2 apart
// prove a sensor each; no bound above a layout that covers.
TEST(FloorLayout, BoundsThatAreProofsAndRoomsOneSensorCovers) {
    const double side = 3.3;
    const Polygon triangle{{0, 0}, {side, 0}, {side / 2, side * std::sqrt(3.0) / 2}};
    const double pentagonRadius = 2.3 / (2 * std::sin(std::acos(-1.0) / 5));
    const struct {
        const char* name;
        Floor floor;
        std::uint64_t bound;
        std::uint64_t most;  // the layout's count at the most
    } rooms[] = {
        {"pentagon in a disc", {regularPolygon(5, 0.999), {}}, 1, 1},
        // The hexagon bound would say 2: an octagon's area exceeds the
        // hexagon's, and still one disc covers it.
        {"octagon in a disc", {regularPolygon(8, 0.999), {}}, 1, 1},
        {"32-gon in a disc, far away", {regularPolygon(32, 0.999, {512345.678, -7034567.25}), {}}, 1, 1},
        {"triangle of side 1.7", {{{0, 0}, {1.7, 0}, {0.85, 1.7 * std::sqrt(3.0) / 2}}, {}}, 1, 1},
        // At their fewest, each sensor where a cluster of the floor is.
        {"triangle of side 3.3", {triangle, {}}, 3, 3},
        {"pentagon of side 2.3", {regularPolygon(5, pentagonRadius), {}}, 5, 5},
        {"hexagon of side 2", {regularPolygon(6, 2.0), {}}, 4, 7},
    };
    for (const auto& room : rooms) {
        SCOPED_TRACE(room.name);
        EXPECT_EQ(floorLowerBound(room.floor, 1.0), room.bound);
        const FloorLayout planned = planFloor(room.floor, 1.0, PlanLayout::Fewest, 1, 100000);
        ASSERT_EQ(planned.shortfall, FloorShortfall::None);
        EXPECT_TRUE(planned.coverage.fullyCovered);
        EXPECT_GE(planned.sensors.size(), planned.lowerBound);
        EXPECT_LE(planned.sensors.size(), room.most);
        // The corners behind a packing bound: on the floor, pairwise more
        // than a diameter apart.
        const std::vector<Point> witness = farApartCorners(room.floor, 1.0);
        for (std::size_t i = 0; i < witness.size(); ++i) {
            EXPECT_TRUE(onFloor(witness[i], room.floor, 1e-9));
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_GT(std::hypot(witness[i].x - witness[j].x, witness[i].y - witness[j].y), 2.0);
        }
    }
    EXPECT_EQ(sideCount({{0, 0}, {2, 0}, {4, 0}, {4, 3}, {0, 3}}), 4U);
    EXPECT_EQ(sideCount(regularPolygon(7, 1.0)), 7U);
}

// With steps for it, points of the floor covered exactly raise the bound
// to what the rooms are known to need, never past a layout that covers
// them; the points that prove it lie on the floor.
TEST(FloorLayout, PointsCoveredExactlyProveTheFewest) {
    const double side = 3.3;
    const struct {
        const char* name;
        Floor floor;
        std::uint64_t steps;
        std::uint64_t bound;
    } rooms[] = {
        {"triangle of side 3.3", {{{0, 0}, {side, 0}, {side / 2, side * std::sqrt(3.0) / 2}}, {}}, 100000, 3},
        // Six discs meet every point of the hexagon with no margin.
        {"hexagon of side 2", {regularPolygon(6, 2.0), {}}, 100000, 6},
        {"L of 6 x 4 less 3 x 2", {{{0, 0}, {6, 0}, {6, 2}, {3, 2}, {3, 4}, {0, 4}}, {}}, 1600000, 10},
    };
    for (const auto& room : rooms) {
        SCOPED_TRACE(room.name);
        std::vector<Point> witness;
        const std::uint64_t bound = floorLowerBound(room.floor, 1.0, &witness, room.steps);
        EXPECT_EQ(bound, room.bound);
        EXPECT_GE(bound, floorLowerBound(room.floor, 1.0));
        for (const Point p : witness) EXPECT_TRUE(onFloor(p, room.floor, 1e-9));
        EXPECT_EQ(fewestDiscsCovering(witness, 1.0, 100000000).discs, bound);
        const FloorLayout planned = planFloor(room.floor, 1.0, PlanLayout::Fewest, 1, 100000);
        EXPECT_LE(bound, planned.sensors.size());
    }
}

// Where the discs that prove a bound cover the floor with fewer sensors
// than the search lays, they are the layout: this four-sided room takes
// five by the search, four by the proof.
TEST(FloorLayout, TheDiscsThatProveTheBoundAreTheLayoutWhenFewer) {
    const Floor room{{{2.445, 1.137}, {0.523, 2.514}, {-0.048, 1.847}, {0.409, -2.359}}, {}};
    const FloorLayout searched = planFloor(room, 1.0, PlanLayout::Fewest, 1, 100);
    const FloorLayout proved = planFloor(room, 1.0, PlanLayout::Fewest, 2, 100);
    ASSERT_EQ(searched.shortfall, FloorShortfall::None);
    ASSERT_EQ(proved.shortfall, FloorShortfall::None);
    EXPECT_EQ(searched.sensors.size(), 5U);
    EXPECT_EQ(proved.sensors.size(), 4U);
    EXPECT_EQ(proved.lowerBound, 4U);
    EXPECT_TRUE(proved.coverage.fullyCovered);
    EXPECT_TRUE(floorCoverage(room, proved.sensors, 1.0).fullyCovered);
    for (const Point p : proved.sensors) EXPECT_TRUE(onFloor(p, room, 0.0));
    // With a clearance the discs are moved clear of the walls first, and
    // the layout is still certified with all its sensors clear.
    const FloorLayout clear = planFloor(room, 1.0, PlanLayout::Fewest, 2, 100, 0.05);
    ASSERT_EQ(clear.shortfall, FloorShortfall::None);
    EXPECT_TRUE(floorCoverage(room, clear.sensors, 1.0).fullyCovered);
    for (const Point p : clear.sensors) EXPECT_TRUE(standsClear(p, room, 0.05));
}

TEST(FloorLayout, TheLimitAndTheBound) {
    const Floor room{rectangle(0, 0, 20, 10), {}};
    // 200 / (3√3/2) = 76.98: at least 77 discs of radius 1.
    EXPECT_EQ(floorLowerBound(room, 1.0), 77U);
    // An L is not convex: only the disc's own area bounds it, 56 / π.
    EXPECT_EQ(floorLowerBound({{{0, 0}, {12, 0}, {12, 3}, {5, 3}, {5, 7}, {0, 7}}, {}}, 1.0), 18U);
    // A corridor's two long walls bound it above its area: as a rectangle's,
    // turned and far away too, closed by its first corner as drawings do.
    const Polygon corridor = rectangle(0, 0, 101.3, 1.9);
    EXPECT_EQ(floorLowerBound({corridor, {}}, 1.0), 102U);
    EXPECT_EQ(coveringLowerBound(101.3, 1.9, 1.0), 102U);
    Polygon closed = turnedPolygon(corridor, 1.1, {512345.678, 7034567.25});
    closed.push_back(closed.front());
    EXPECT_EQ(floorLowerBound({closed, {}}, 1.0), 102U);
    // Not a rectangle: the area alone, 192.375 / (3√3/2) = 74.04.
    EXPECT_EQ(floorLowerBound({{{0, 0}, {101.3, 0}, {101.3, 1.9}, {0.1, 1.9}}, {}}, 1.0), 75U);
    EXPECT_TRUE(planFloor(room, 1.0, PlanLayout::Fewest, 1, 76).sensors.empty());
    EXPECT_TRUE(planFloor(room, 1.0, PlanLayout::Report, 1, 100000).sensors.empty());
}

TEST(FloorLayout, AThinFloorAcrossAWideBoxIsPlannedFromItself) {
    // A diagonal strip 0.02 wide and 2,800 long: its box would hold 2 x 10^6
    // grid sensors of reach 1, 200 times the limit; the floor needs 1,400.
    const Polygon strip = {{0, 0}, {0.02, 0}, {2000.02, 2000}, {2000, 2000}};
    const Floor floor{strip, {}};
    const FloorLayout planned = planFloor(floor, 1.0, PlanLayout::Covering, 1, 10000);
    ASSERT_FALSE(planned.sensors.empty());
    EXPECT_TRUE(planned.coverage.fullyCovered);
    EXPECT_LT(planned.sensors.size(), 3000U);
    EXPECT_GE(planned.sensors.size(), static_cast<std::size_t>(std::ceil(2000 * std::sqrt(2.0) / 2)));
}

TEST(FloorLayout, LargeFloorsArePlannedAndCertified) {
    // Sensors added at the farthest points of cells land on walls, where
    // rounding can leave one a hair outside: that is still a plan.
    const Polygon l = {{0, 0}, {12, 0}, {12, 3}, {5, 3}, {5, 7}, {0, 7}};
    for (const auto& [layout, scale] :
         {std::pair{PlanLayout::Covering, 10.0}, std::pair{PlanLayout::Fewest, 4.0}}) {
        Polygon scaled;
        for (const Point p : l) scaled.push_back({p.x * scale, p.y * scale});
        const FloorLayout planned = planFloor({scaled, {}}, 1.0, layout, 0, 100000);
        EXPECT_EQ(planned.shortfall, FloorShortfall::None);
        EXPECT_TRUE(planned.coverage.fullyCovered);
        EXPECT_GE(planned.sensors.size(), planned.lowerBound);
    }
}

TEST(FloorLayout, AFloorOfRectanglesNeedsNoMoreThanItsRectanglesApart) {
    // An L and a U cut across either axis into rectangles: the floor's
    // fewest layout needs no more than the rectangles' own, side by side.
    struct Cuts {
        const char* name;
        Polygon outline;
        std::vector<std::vector<Polygon>> cuts;
    };
    const Cuts floors[] = {
        {"L",
         {{0, 0}, {24, 0}, {24, 6}, {10, 6}, {10, 14}, {0, 14}},
         {{rectangle(0, 0, 24, 6), rectangle(0, 6, 10, 14)},
          {rectangle(0, 0, 10, 14), rectangle(10, 0, 24, 6)}}},
        {"U",
         {{0, 0}, {18, 0}, {18, 12}, {12, 12}, {12, 4}, {6, 4}, {6, 12}, {0, 12}},
         {{rectangle(0, 0, 18, 4), rectangle(0, 4, 6, 12), rectangle(12, 4, 18, 12)},
          {rectangle(0, 0, 6, 12), rectangle(6, 0, 12, 4), rectangle(12, 0, 18, 12)}}},
    };
    for (const Cuts& each : floors) {
        const std::size_t whole =
            planFloor({each.outline, {}}, 1.0, PlanLayout::Fewest, 0, 100000).sensors.size();
        for (const std::vector<Polygon>& cut : each.cuts) {
            std::size_t apart = 0;
            for (const Polygon& part : cut) {
                apart += planFloor({part, {}}, 1.0, PlanLayout::Fewest, 0, 100000).sensors.size();
            }
            EXPECT_LE(whole, apart) << each.name;
        }
    }
}

// Counts each part of the planning has brought down: the staggered rows
// as starts (laid a hair short, or they fail once written), grid sensors
// beyond reach of the floor left out rather than moved onto a wall, every
// start thinned, large rectangles of a floor thinned as the rectangle's own
// search thins them, and large floors thinned by moving their sensors.
struct Count {
    const char* name;
    Floor floor;
    PlanLayout layout;
    double clearance;
    std::size_t most;
    SightRule sight = SightRule::None;
};
SENSOR_LAYOUT_PRINTS_NAME(Count)

Polygon scaled(const Polygon& outline, double factor) {
    Polygon result;
    for (const Point p : outline) result.push_back({p.x * factor, p.y * factor});
    return result;
}

std::vector<Polygon> hallColumns() {
    std::vector<Polygon> columns;
    for (int i = 1; i < 8; ++i) {
        for (int j = 1; j < 4; ++j) {
            columns.push_back(rectangle(i * 5.0 - 0.3, j * 5.0 - 0.3, i * 5.0 + 0.3, j * 5.0 + 0.3));
        }
    }
    return columns;
}

// A hall 11 a side with a column 0.1 a side every 1 each way: at a reach of
// 1, a sensor sees round few of them.
std::vector<Polygon> smallColumns() {
    std::vector<Polygon> columns;
    for (int i = 1; i < 11; ++i) {
        for (int j = 1; j < 11; ++j) columns.push_back(rectangle(i - 0.05, j - 0.05, i + 0.05, j + 0.05));
    }
    return columns;
}

class FloorCounts : public testing::TestWithParam<Count> {};

TEST_P(FloorCounts, TakeNoMoreThanTheyHaveTaken) {
    const Count& each = GetParam();
    // Floors of a thousand sensors and more are searched at full size only.
    if (test_sizes::smallerTests() && each.most >= 1000) GTEST_SKIP() << "a smaller run";
    const FloorLayout planned =
        planFloor(each.floor, 1.0, each.layout, 1, 100000, each.clearance, nullptr, each.sight);
    EXPECT_TRUE(planned.coverage.fullyCovered);
    EXPECT_LE(planned.sensors.size(), each.most);
    for (const Point p : planned.sensors) {
        EXPECT_TRUE(onFloor(p, each.floor, 1e-9)) << p.x << ", " << p.y;
        if (each.clearance > 0) {
            EXPECT_TRUE(standsClear(p, each.floor, each.clearance)) << p.x << ", " << p.y;
        }
    }
}

const Polygon kL = {{0, 0}, {12, 0}, {12, 3}, {5, 3}, {5, 7}, {0, 7}};
const Polygon kU = {{0, 0}, {9, 0}, {9, 6}, {6, 6}, {6, 2}, {3, 2}, {3, 6}, {0, 6}};
const Polygon kT = {{0, 4}, {4, 4}, {4, 0}, {7, 0}, {7, 4}, {11, 4}, {11, 7}, {0, 7}};

INSTANTIATE_TEST_SUITE_P(
    Floors, FloorCounts,
    testing::Values(
        Count{"LCovering", {kL, {}}, PlanLayout::Covering, 0.0, 35},
        Count{"LTimes4", {scaled(kL, 4), {}}, PlanLayout::Fewest, 0.0, 367},
        Count{"LTimes4HalfFromTheWalls", {scaled(kL, 4), {}}, PlanLayout::Fewest, 0.5, 378},
        Count{"UTimes4AQuarterFromTheWalls", {scaled(kU, 4), {}}, PlanLayout::Fewest, 0.25, 288},
        Count{"UTimes10", {scaled(kU, 10), {}}, PlanLayout::Fewest, 0.0, 1677},
        Count{"TTimes10", {scaled(kT, 10), {}}, PlanLayout::Fewest, 0.0, 1784},
        Count{"HallWithColumns", {rectangle(0, 0, 40, 20), hallColumns()}, PlanLayout::Fewest, 0.0, 332},
        // Under the rule that columns block, from spots chosen for what
        // they see.
        Count{"HallWithColumnsThatBlock",
              {rectangle(0, 0, 40, 20), hallColumns()},
              PlanLayout::Fewest,
              0.0,
              371,
              SightRule::WallsAndColumns},
        Count{"HallOfSmallColumnsThatBlock",
              {rectangle(0, 0, 11, 11), smallColumns()},
              PlanLayout::Fewest,
              0.0,
              97,
              SightRule::WallsAndColumns},
        Count{"UTimes4WhenWallsBlock", {scaled(kU, 4), {}}, PlanLayout::Fewest, 0.0, 283, SightRule::Walls},
        // A small room searched from clusters of its floor, kept from the
        // walls and the column.
        Count{"SmallRoomWithAColumnFromTheWalls",
              {rectangle(0, 0, 5, 4), {rectangle(2, 1.5, 3, 2.5)}},
              PlanLayout::Fewest,
              0.3,
              10}),
    CaseName());

TEST(FloorLayout, SensorsKeepTheirClearanceAndStillCover) {
    for (const Case& each : cases()) {
        for (const PlanLayout layout : {PlanLayout::Covering, PlanLayout::Fewest}) {
            SCOPED_TRACE(std::string(each.name) +
                         (layout == PlanLayout::Covering ? ", covering" : ", fewest"));
            // A corridor 1.2 wide leaves sensors a line 0.6 from both walls.
            const double clearance = 0.3 * each.radius;
            const FloorLayout planned = planFloor(each.floor, each.radius, layout, 1, 100000, clearance);
            ASSERT_EQ(planned.shortfall, FloorShortfall::None);
            ASSERT_FALSE(planned.sensors.empty());
            EXPECT_TRUE(planned.coverage.fullyCovered);
            EXPECT_LE(latticeFarthest(each.floor, planned.sensors, 300), each.radius);
            EXPECT_GE(planned.sensors.size(), planned.lowerBound);
            for (const Point p : planned.sensors) {
                EXPECT_TRUE(standsClear(p, each.floor, clearance)) << p.x << ", " << p.y;
            }
        }
    }
}

// The point no clear spot reaches, checked against a fine lattice of the
// spots a sensor may stand on: none of them is within reach of it.
void expectOutOfReach(const Floor& floor, double radius, double clearance) {
    const FloorLayout planned = planFloor(floor, radius, PlanLayout::Fewest, 1, 100000, clearance);
    ASSERT_EQ(planned.shortfall, FloorShortfall::OutOfReach);
    EXPECT_TRUE(planned.sensors.empty());
    const Point q = planned.outOfReach;
    EXPECT_TRUE(onFloor(q, floor, 1e-9)) << q.x << ", " << q.y;
    constexpr int kSteps = 400;
    for (int i = -kSteps; i <= kSteps; ++i) {
        for (int j = -kSteps; j <= kSteps; ++j) {
            const Point p{q.x + radius * i / kSteps, q.y + radius * j / kSteps};
            if (std::hypot(p.x - q.x, p.y - q.y) <= radius) {
                ASSERT_FALSE(standsClear(p, floor, clearance)) << p.x << ", " << p.y;
            }
        }
    }
}

TEST(FloorLayout, AClearanceNoLayoutCanKeepIsProvedByAPoint) {
    // A square room's corner is √2 times the clearance from the nearest
    // spot clear of both walls: within reach 1 up to a clearance of 1/√2.
    const Floor square{rectangle(0, 0, 4, 3), {}};
    for (const double clearance : {0.3, 0.7071}) {
        const FloorLayout planned = planFloor(square, 1.0, PlanLayout::Fewest, 1, 100000, clearance);
        EXPECT_EQ(planned.shortfall, FloorShortfall::None) << clearance;
        EXPECT_TRUE(planned.coverage.fullyCovered) << clearance;
    }
    {
        SCOPED_TRACE("a square room's corner");
        expectOutOfReach(square, 1.0, 0.7072);
        const FloorLayout planned = planFloor(square, 1.0, PlanLayout::Fewest, 1, 100000, 0.7072);
        const Point q = planned.outOfReach;
        EXPECT_NEAR(std::min(q.x, 4 - q.x), 0.0, 1e-9);
        EXPECT_NEAR(std::min(q.y, 3 - q.y), 0.0, 1e-9);
    }
    {
        // The wall below a column 1.5 from it: no sensor 1 from both stands
        // within 1.5 of its middle.
        SCOPED_TRACE("a column near a wall");
        expectOutOfReach({{{0, 0}, {12, 0}, {12, 4}, {4, 4}, {4, 10}, {0, 10}}, {rectangle(7, 1.5, 8, 2.5)}},
                         1.5, 1.0);
    }
    {
        SCOPED_TRACE("a corridor narrower than twice the clearance");
        expectOutOfReach({rectangle(0, 0, 20, 1), {}}, 2.0, 0.51);
    }
}

// Plans where walls and columns block the view: every point of the floor
// seen from a sensor within reach, as a lattice of floor points tested
// against every sensor finds; a sensor in each leg of a hairpin, behind
// each column of a hall; a convex room keeps its straight-line plan.
TEST(FloorLayout, PlansInSightCoverWhatTheSensorsSee) {
    const Polygon hairpin = {{0, 0}, {20, 0}, {20, 4.2}, {0, 4.2}, {0, 2.2}, {18, 2.2}, {18, 2}, {0, 2}};
    std::vector<Polygon> columns;
    for (int i = 1; i < 4; ++i) columns.push_back(rectangle(i * 5.0 - 0.5, 2.5, i * 5.0 + 0.5, 3.5));
    const struct {
        const char* name;
        Floor floor;
        double radius;
        SightRule rule;
        double clearance;
    } cases[] = {
        {"a hairpin", {hairpin, {}}, 3.75, SightRule::Walls, 0.0},
        {"a hairpin, kept from its walls", {hairpin, {}}, 3.75, SightRule::Walls, 0.5},
        {"an L", {kL, {}}, 2.0, SightRule::Walls, 0.0},
        {"a U", {kU, {}}, 2.0, SightRule::WallsAndColumns, 0.0},
        {"a hall of columns", {rectangle(0, 0, 20, 6), columns}, 3.75, SightRule::WallsAndColumns, 0.0},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        for (const PlanLayout layout : {PlanLayout::Covering, PlanLayout::Fewest}) {
            const FloorLayout planned =
                planFloor(each.floor, each.radius, layout, 1, 100000, each.clearance, nullptr, each.rule);
            ASSERT_EQ(planned.shortfall, FloorShortfall::None);
            EXPECT_EQ(planned.sight, each.rule);
            EXPECT_TRUE(planned.coverage.fullyCovered);
            EXPECT_LE(sightFarthestOnLattice(each.floor, planned.sensors, each.rule, 0.05), each.radius);
            EXPECT_GE(planned.sensors.size(), planned.lowerBound);
            for (const Point p : planned.sensors) {
                if (each.clearance > 0) {
                    EXPECT_TRUE(standsClear(p, each.floor, each.clearance)) << p.x << ", " << p.y;
                } else {
                    EXPECT_TRUE(onFloor(p, each.floor, 1e-9)) << p.x << ", " << p.y;
                }
            }
        }
    }
    // The hairpin's legs each hold sensors that see along them.
    const FloorLayout legs =
        planFloor({hairpin, {}}, 3.75, PlanLayout::Fewest, 1, 100000, 0.5, nullptr, SightRule::Walls);
    EXPECT_TRUE(std::any_of(legs.sensors.begin(), legs.sensors.end(), [](Point p) { return p.y < 2; }));
    EXPECT_TRUE(std::any_of(legs.sensors.begin(), legs.sensors.end(), [](Point p) { return p.y > 2.2; }));
    // A rectangle without columns is convex: the same plan, byte for byte.
    const Floor room{rectangle(0, 0, 9, 5), {}};
    EXPECT_EQ(
        planFloor(room, 1.0, PlanLayout::Fewest, 1, 100000, 0.0, nullptr, SightRule::WallsAndColumns).sensors,
        planFloor(room, 1.0, PlanLayout::Fewest, 1, 100000).sensors);
    // A floor of hundreds of sensors, certified window by window.
    const Floor large{scaled(kU, 4), {}};
    const FloorLayout seen =
        planFloor(large, 1.0, PlanLayout::Fewest, 1, 100000, 0.0, nullptr, SightRule::Walls);
    EXPECT_TRUE(seen.coverage.fullyCovered);
    EXPECT_GT(seen.sensors.size(), 250U);
    EXPECT_TRUE(sightCoverage(large, seen.sensors, 1.0, SightRule::Walls).fullyCovered);
}

}  // namespace
}  // namespace sensor_layout
