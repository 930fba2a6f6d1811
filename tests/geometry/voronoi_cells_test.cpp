/*
 * Checks the farthest floor point that cellCoverage finds, in three ways: against values worked
 * out by hand, against the closed form for a grid, and against a lattice of floor points, which
 * can fall short of the true value but not pass it. The Neighbours tests then check the lists from
 * sensorsWithin by comparing every pair of sensors, and feed such lists to forEachCellAmong to
 * compare its cells with those of voronoiCells. Scattered sensors come from a fixed seed, so a
 * failure repeats on the next run.
 */
#include "voronoi_cells.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "case_name.h"
#include "floor_coverage.h"
#include "grid_coverage.h"
#include "lattice_farthest.h"

namespace sensor_layout {
namespace {

// The floor runs from (0, 0) to (length, breadth), walls included, so a sensor may stand on a wall
// or in a corner. The expected farthest is the largest distance from a floor point to its nearest
// sensor.
struct FarthestCase {
    const char* name;
    std::vector<Point> sensors;
    double length;
    double breadth;
    double farthest;
};
SENSOR_LAYOUT_PRINTS_NAME(FarthestCase)

class Certificate : public ::testing::TestWithParam<FarthestCase> {};

// The reach of 10 is beyond every farthest value in the table, the largest being hypot(2, 1) =
// 2.236, so these cases judge the distance and not the covered share.
TEST_P(Certificate, FarthestPointMatchesTheHandValue) {
    const FarthestCase& c = GetParam();
    const Coverage coverage = cellCoverage(c.sensors, c.length, c.breadth, 10.0);
    EXPECT_NEAR(coverage.farthest, c.farthest, 1e-12);
    // A lattice never finds a point farther than the true farthest one.
    EXPECT_LE(latticeFarthest(c.sensors, c.length, c.breadth, 120), coverage.farthest + 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    HandValues, Certificate,
    ::testing::Values(
        FarthestCase{"OneSensorHalfTheDiagonal", {{1.5, 1.0}}, 3.0, 2.0, std::hypot(1.5, 1.0)},
        FarthestCase{"CentredTwoByTwoGrid",
                     {{0.25, 0.25}, {0.25, 0.75}, {0.75, 0.25}, {0.75, 0.75}},
                     1.0,
                     1.0,
                     std::sqrt(2.0) / 4},
        FarthestCase{"TwoHalvesOfASquare", {{0.5, 0.25}, {0.5, 0.75}}, 1.0, 1.0, std::sqrt(5.0) / 4},
        FarthestCase{"SensorInACorner", {{0.0, 0.0}}, 2.0, 1.0, std::hypot(2.0, 1.0)},
        FarthestCase{"SensorsOnWallsAndCorners",
                     {{0.0, 0.0}, {4.0, 0.0}, {0.0, 2.0}, {4.0, 2.0}, {2.0, 1.0}},
                     4.0,
                     2.0,
                     1.25},
        FarthestCase{"DuplicatesCountOnce",
                     {{1.0, 1.0}, {1.0, 1.0}, {3.0, 1.0}, {3.0, 1.0}},
                     4.0,
                     2.0,
                     std::hypot(1.0, 1.0)},
        FarthestCase{"SensorsInALine", {{0.2, 0.5}, {0.5, 0.5}, {0.8, 0.5}}, 1.0, 1.0, std::hypot(0.2, 0.5)},
        FarthestCase{
            "AnUncoveredHole", {{0.25, 0.25}, {0.25, 0.75}, {0.75, 0.25}}, 1.0, 1.0, std::sqrt(0.625)},
        // Eight sensors in a 4 x 4 room make buckets of exactly 2 x 2, so
        // those on the far walls sit on the edge past the last bucket.
        FarthestCase{
            "SensorsOnTheFarWallsOfTheBuckets",
            {{0.0, 0.0}, {2.0, 0.0}, {4.0, 0.0}, {0.0, 2.0}, {4.0, 2.0}, {0.0, 4.0}, {2.0, 4.0}, {4.0, 4.0}},
            4.0,
            4.0,
            2.0}),
    CaseName());

TEST(Certificate, AgreesWithTheGridsClosedFormOnAnUnevenGrid) {
    // Running-sum positions, as the calculator writes them, in a long room.
    const std::vector<double> xs = {2.6086957, 5.2173915, 7.826087, 10.434783,
                                    13.043478, 15.652174, 18.26087};
    const std::vector<double> ys = {1.7142857, 3.4285715};
    std::vector<Point> sensors;
    for (const double x : xs) {
        for (const double y : ys) sensors.push_back({x, y});
    }
    const Coverage cells = cellCoverage(sensors, 20.0, 4.0, 1.5);
    // The grid takes the range, 3.0, where the cells take the reach, 1.5; both describe the same
    // circles.
    const Coverage grid = gridCoverage(xs, ys, 20.0, 4.0, 3.0);
    EXPECT_NEAR(cells.farthest, grid.farthest, 1e-12);
    EXPECT_NEAR(cells.coveredShare, grid.coveredShare, 1e-12);
    // The corner (0, 0) is hypot(2.609, 1.714) = 3.12 from its nearest sensor, well past 1.5, so
    // the shares compared above are below 1.
    EXPECT_FALSE(cells.fullyCovered);
}

TEST(Certificate, ScatteredSensorsAgreeWithABruteForceLattice) {
    std::vector<Point> sensors;
    unsigned state = 12345;
    const auto next = [&state] {
        // Unsigned arithmetic wraps by definition, so the sequence is well defined. The lowest
        // eight bits are dropped because they repeat after few steps in such a generator. Dividing
        // by 65535 lets both 0 and 1 occur, so sensors may land on the walls.
        state = state * 1103515245U + 12345U;
        return static_cast<double>((state >> 8) & 0xffff) / 65535.0;
    };
    sensors.reserve(40);
    for (int i = 0; i < 40; ++i) sensors.push_back({7.0 * next(), 3.0 * next()});
    const Coverage cells = cellCoverage(sensors, 7.0, 3.0, 0.5);
    // A lattice cell is 7 / 700 = 0.01 by 3 / 700 = 0.0043. Moving a point changes its distance to
    // the nearest sensor by no more than the move, so a cell's diagonal, about 0.011, is slack
    // enough.
    const double lattice = latticeFarthest(sensors, 7.0, 3.0, 700);
    EXPECT_LE(lattice, cells.farthest + 1e-12);
    // The lattice's spacing bounds how far below it can fall.
    EXPECT_GE(lattice, cells.farthest - std::hypot(0.01, 3.0 / 700));
}

// The seed is taken by value and advanced by the lambda, so equal arguments give equal sensors.
std::vector<Point> scattered(std::size_t count, double length, double breadth, unsigned seed) {
    std::vector<Point> sensors;
    const auto next = [&seed] {
        seed = seed * 1103515245U + 12345U;
        return static_cast<double>((seed >> 8) & 0xffff) / 65535.0;
    };
    sensors.reserve(count);
    // Braces evaluate left to right, so x is drawn before y; the arguments of an ordinary call
    // would have no such fixed order.
    for (std::size_t i = 0; i < count; ++i) sensors.push_back({length * next(), breadth * next()});
    return sensors;
}

// Every other sensor within the reach, and no other, nearest first; a reach
// past a bucket's side must still find them all.
TEST(Neighbours, AreEveryOtherSensorWithinTheReachNearestFirst) {
    const std::vector<Point> sensors = scattered(300, 30.0, 12.0, 7);
    for (const double reach : {0.4, 2.5, 9.0}) {
        SCOPED_TRACE(reach);
        const auto near = sensorsWithin(sensors, reach, 30.0, 12.0);
        // Stops the test here on a mismatch, since the loop below indexes the lists by sensor.
        ASSERT_EQ(near.size(), sensors.size());
        for (std::size_t i = 0; i < sensors.size(); ++i) {
            std::vector<std::size_t> expected;
            for (std::size_t j = 0; j < sensors.size(); ++j) {
                const double dx = sensors[j].x - sensors[i].x;
                const double dy = sensors[j].y - sensors[i].y;
                // The limit is inclusive and has no tolerance. Excluding by index rather than by
                // position keeps another sensor at the same place in the list.
                if (j != i && dx * dx + dy * dy <= reach * reach) expected.push_back(j);
            }
            const auto distance = [&](std::size_t j) {
                return std::hypot(sensors[j].x - sensors[i].x, sensors[j].y - sensors[i].y);
            };
            // The order is checked before the sort destroys it. Sorting by index then makes the
            // comparison independent of how ties are ordered, while a sensor missing or listed
            // twice still fails.
            std::vector<std::size_t> got = near[i];
            for (std::size_t k = 1; k < got.size(); ++k) EXPECT_LE(distance(got[k - 1]), distance(got[k]));
            std::sort(got.begin(), got.end());
            EXPECT_EQ(got, expected) << "sensor " << i;
        }
    }
}

// Cut by the sensors within twice its reach, a cell is the cell; cut by
// fewer, it is larger, and its reach is never understated. Two sensors at
// one place still share the floor as the full cells do.
TEST(Neighbours, CellsAmongThemAreTheCellsOrHoldThem) {
    std::vector<Point> sensors = scattered(200, 20.0, 9.0, 99);
    // The copy goes last, at index 200, which the final loop relies on.
    sensors.push_back(sensors[17]);
    const std::vector<Cell> exact = voronoiCells(sensors, 20.0, 9.0);
    double widest = 0.0;
    for (const Cell& cell : exact) widest = std::max(widest, cell.farthest);
    // A sensor at distance d takes only points at least d / 2 from the cell's own sensor, so one
    // beyond twice the widest reach cuts nothing. The factor 1 + 1e-9 keeps rounding from dropping
    // a sensor right at that limit.
    for (const double reach : {2 * widest * (1 + 1e-9), widest / 2}) {
        SCOPED_TRACE(reach);
        const auto near = sensorsWithin(sensors, reach, 20.0, 9.0);
        std::vector<bool> visited(sensors.size(), false);
        forEachCellAmong(
            sensors, near, 20.0, 9.0, [&](std::size_t i, const Polygon& cell, double farthest, Point) {
                visited[i] = true;
                EXPECT_GE(farthest, exact[i].farthest - 1e-12) << "sensor " << i;
                EXPECT_GE(std::abs(signedArea(cell)), std::abs(signedArea(exact[i].vertices)) - 1e-12)
                    << "sensor " << i;
                // True for the first reach alone; with half the widest, cells may be larger and
                // just the lower bounds above apply. The areas here are compared with their signs,
                // so the direction of the outline must match too.
                if (reach > widest) {
                    EXPECT_NEAR(farthest, exact[i].farthest, 1e-12) << "sensor " << i;
                    EXPECT_NEAR(signedArea(cell), signedArea(exact[i].vertices), 1e-12) << "sensor " << i;
                }
            });
        // Sensor 17 gets the cell and its copy gets no call. This also catches a callback that
        // never ran, which would leave the checks inside it unmade.
        for (std::size_t i = 0; i < sensors.size(); ++i) EXPECT_EQ(visited[i], i != sensors.size() - 1) << i;
    }
}

}  // namespace
}  // namespace sensor_layout
