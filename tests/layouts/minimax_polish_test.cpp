#include "minimax_polish.h"

#include <gtest/gtest.h>

#include <vector>

#include "unit_sequence.h"
#include "voronoi_cells.h"

namespace sensor_layout {
namespace {

// A covering of the unit square by 24 discs of radius 0.138302883, found by
// the minimax search and checked by two independent cell computations.
const std::vector<Point> kTwentyFour = {
    {0.779108614, 0.471610582}, {0.255874096, 0.253118726}, {0.731170918, 0.910928362},
    {0.631124020, 0.052224880}, {0.318094694, 0.909357678}, {0.375903217, 0.054393908},
    {0.920143823, 0.249007401}, {0.449537860, 0.684323616}, {0.111556694, 0.470763249},
    {0.964990226, 0.495724671}, {0.236976045, 0.685613474}, {0.523961557, 0.905956883},
    {0.477781944, 0.242420288}, {0.918486219, 0.888271904}, {0.124372936, 0.060490167},
    {0.706442386, 0.251016096}, {0.555031019, 0.458384018}, {0.879593739, 0.068044249},
    {0.106817909, 0.912150003}, {0.336633405, 0.464082349}, {0.025699260, 0.688405799},
    {0.663800990, 0.683967911}, {0.882850870, 0.703033371}, {0.034162181, 0.254997619}};
constexpr double kTwentyFourReach = 0.138302883;

std::vector<Point> shaken(std::vector<Point> points, double amount, double length, double breadth,
                          std::uint32_t seed) {
    UnitSequence sequence(seed);
    for (Point& p : points) {
        p.x = std::clamp(p.x + (2 * sequence() - 1) * amount, 0.0, length);
        p.y = std::clamp(p.y + (2 * sequence() - 1) * amount, 0.0, breadth);
    }
    return points;
}

// The reach the steps lower is the coverage check's own farthest distance,
// on layouts with sensors on walls, on corners, at one place, in a line.
TEST(MinimaxPolish, ReachIsTheCoverageChecksFarthest) {
    struct Case {
        const char* what;
        std::vector<Point> sensors;
        double length;
        double breadth;
    };
    const Case cases[] = {
        {"one sensor off centre", {{0.5, 1.5}}, 3.0, 2.0},
        {"on corners and walls", {{0, 0}, {3, 2}, {1.5, 0}, {0, 2}}, 3.0, 2.0},
        {"two at one place", {{1, 1}, {1, 1}, {2.5, 0.5}}, 3.0, 2.0},
        {"in a line", {{0.5, 1}, {1.5, 1}, {2.5, 1}}, 3.0, 2.0},
        {"a grid (four to a vertex)", {{0.5, 0.5}, {1.5, 0.5}, {0.5, 1.5}, {1.5, 1.5}}, 2.0, 2.0},
        {"the 24", kTwentyFour, 1.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Coverage coverage = cellCoverage(c.sensors, c.length, c.breadth, 1.0);
        EXPECT_NEAR(layoutReach(c.sensors, c.length, c.breadth), coverage.farthest, 1e-12);
    }
}

// From a layout near a good local optimum the exact steps find that optimum
// again; moving each sensor to its cell's smallest circle does not.
TEST(MinimaxPolish, ReturnsToTheOptimumItWasShakenFrom) {
    for (const double amount : {1e-4, 1e-3, 1e-2}) {
        SCOPED_TRACE(amount);
        std::vector<Point> sensors = shaken(kTwentyFour, amount, 1.0, 1.0, 7);
        const double start = layoutReach(sensors, 1.0, 1.0);
        ASSERT_GT(start, kTwentyFourReach + amount / 10);
        const double reach = polishReach(sensors, 1.0, 1.0, 1000, 0.0);
        EXPECT_NEAR(reach, kTwentyFourReach, 2e-9);
    }
}

// Whatever the layout, the steps never lose reach, keep every sensor in the
// room, report the reach of the layout they leave, and stop at the goal.
TEST(MinimaxPolish, NeverWorseAlwaysInsideAndHonest) {
    UnitSequence sequence(4242);
    for (int trial = 0; trial < 40; ++trial) {
        SCOPED_TRACE(trial);
        const double length = 1.0 + 4 * sequence();
        const double breadth = 0.5 + 2 * sequence();
        std::vector<Point> sensors;
        const int count = 1 + trial % 17;
        for (int i = 0; i < count; ++i) {
            // Some on the walls, where the moves are held on one side.
            const double x = i % 5 == 0 ? 0.0 : length * sequence();
            const double y = i % 7 == 3 ? breadth : breadth * sequence();
            sensors.push_back({x, y});
        }
        const double before = layoutReach(sensors, length, breadth);
        const double goal = trial % 3 == 0 ? before * 0.95 : 0.0;
        const double reach = polishReach(sensors, length, breadth, 60, goal);
        EXPECT_LE(reach, before);
        EXPECT_DOUBLE_EQ(reach, layoutReach(sensors, length, breadth));
        for (const Point p : sensors) {
            EXPECT_TRUE(p.x >= 0 && p.x <= length && p.y >= 0 && p.y <= breadth);
        }
        if (trial % 3 == 0 && count > 1) {
            EXPECT_LE(reach, goal);
        }
    }
}

}  // namespace
}  // namespace sensor_layout
