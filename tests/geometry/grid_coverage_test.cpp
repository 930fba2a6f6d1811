// Coverage geometry against values worked out by hand and against a slow
// numerical integration that shares nothing with the closed forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "grid_coverage.h"

namespace sensor_layout {
namespace {

constexpr double kPi = std::numbers::pi;

// The disc's area within the rectangle by the midpoint rule over thin
// vertical strips, each strip's covered height worked out directly.
double slowDiscRectangleArea(double cx, double cy, double r, double x0, double x1, double y0, double y1) {
    constexpr int kStrips = 200000;
    const double width = (x1 - x0) / kStrips;
    double area = 0.0;
    for (int i = 0; i < kStrips; ++i) {
        const double x = x0 + (i + 0.5) * width;
        const double dx = x - cx;
        if (std::fabs(dx) >= r) continue;
        const double half = std::sqrt(r * r - dx * dx);
        const double low = std::max(y0, cy - half);
        const double high = std::min(y1, cy + half);
        if (high > low) area += (high - low) * width;
    }
    return area;
}

struct AreaCase {
    const char* name;
    double cx, cy, r, x0, x1, y0, y1;
    double expected;  // worked out by hand; nan: only the slow method
};

void PrintTo(const AreaCase& c, std::ostream* os) { *os << c.name; }
std::string areaCaseName(const ::testing::TestParamInfo<AreaCase>& param) { return param.param.name; }

class DiscInRectangle : public ::testing::TestWithParam<AreaCase> {};

TEST_P(DiscInRectangle, MatchesHandAndSlowValues) {
    const AreaCase& c = GetParam();
    const double area = discRectangleArea(c.cx, c.cy, c.r, c.x0, c.x1, c.y0, c.y1);
    if (!std::isnan(c.expected)) {
        EXPECT_NEAR(area, c.expected, 1e-12);
    }
    EXPECT_NEAR(area, slowDiscRectangleArea(c.cx, c.cy, c.r, c.x0, c.x1, c.y0, c.y1), 1e-6);
}

const double kNan = std::nan("");

INSTANTIATE_TEST_SUITE_P(Cases, DiscInRectangle,
                         ::testing::Values(AreaCase{"FullyInside", 5, 5, 1, 0, 10, 0, 10, kPi},
                                           AreaCase{"CutInHalfBySide", 0, 5, 2, 0, 10, 0, 10, 2 * kPi},
                                           AreaCase{"CutBySideAtHalfRadius", 0.5, 5, 1, 0, 10, 0, 10,
                                                    kPi - (kPi / 3 - std::sqrt(3.0) / 4)},
                                           AreaCase{"QuarterAtCorner", 0, 0, 3, 0, 10, 0, 10, 9 * kPi / 4},
                                           AreaCase{"CutByTwoSides", 0.3, 0.4, 1, 0, 10, 0, 10, kNan},
                                           AreaCase{"CutByOppositeSides", 1, 1, 1.5, 0, 2, -5, 5, kNan},
                                           AreaCase{"RectangleInsideDisc", 0, 0, 10, -1, 2, -3, 1, 12},
                                           AreaCase{"CornerOfRectangleInDisc", 0, 0, 1, 0.5, 3, 0.5, 3, kNan},
                                           AreaCase{"Apart", 0, 0, 1, 2, 3, 2, 3, 0}),
                         areaCaseName);

TEST(GridCoverage, OneSensorInTheMiddleOfASquare) {
    // Range 2 reaches 1; the square's corners are sqrt(2) away.
    const Coverage coverage = gridCoverage({1}, {1}, 2, 2, 2);
    EXPECT_NEAR(coverage.farthest, std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(coverage.coveredShare, kPi / 4, 1e-12);
    EXPECT_FALSE(coverage.fullyCovered);
}

TEST(GridCoverage, TheCalculatorsGridForThreeTenTen) {
    // Sensors 2.3077 apart from 2.3077: the corner cell reaches 2.3077 to the
    // walls in both directions, the farthest gap of all.
    const std::vector<double> positions{2.3076925, 4.6153851, 6.9230776, 9.2307701};
    const Coverage coverage = gridCoverage(positions, positions, 10, 10, 3);
    EXPECT_NEAR(coverage.farthest, 2.3076925 * std::sqrt(2.0), 1e-6);
    EXPECT_FALSE(coverage.fullyCovered);
    // Against a plain count of a fine lattice of points, each tested against every sensor.
    constexpr int kSteps = 2000;
    long covered = 0;
    for (int i = 0; i < kSteps; ++i) {
        for (int j = 0; j < kSteps; ++j) {
            const double x = (i + 0.5) * 10.0 / kSteps;
            const double y = (j + 0.5) * 10.0 / kSteps;
            bool reached = false;
            for (const double sx : positions) {
                for (const double sy : positions) reached = reached || std::hypot(x - sx, y - sy) <= 1.5;
            }
            covered += reached ? 1 : 0;
        }
    }
    EXPECT_NEAR(coverage.coveredShare, static_cast<double>(covered) / (kSteps * kSteps), 1e-3);
}

TEST(GridCoverage, AGridThatCoversFully) {
    const std::vector<double> xs{1, 3, 5, 7, 9};
    const Coverage coverage = gridCoverage(xs, xs, 10, 10, 3);
    EXPECT_NEAR(coverage.farthest, std::sqrt(2.0), 1e-12);
    EXPECT_DOUBLE_EQ(coverage.coveredShare, 1.0);
    EXPECT_TRUE(coverage.fullyCovered);
}

TEST(SmallestCoveringGrid, FindsTheFewestSensors) {
    const CoveringGrid square = smallestCoveringGrid(10, 10, 3, 100000);
    EXPECT_TRUE(square.found);
    EXPECT_EQ(square.nx, 5u);
    EXPECT_EQ(square.ny, 5u);
    // A long room: few across, many along.
    const CoveringGrid corridor = smallestCoveringGrid(100, 1, 2, 100000);
    EXPECT_TRUE(corridor.found);
    EXPECT_EQ(corridor.ny, 1u);
    EXPECT_EQ(corridor.nx, 58u);  // 100 / 58 / 2 = 0.862, and 0.862^2 + 0.5^2 <= 1; 57 is not enough
    // One sensor covers a room within its reach.
    const CoveringGrid small = smallestCoveringGrid(1, 1, 10, 100000);
    EXPECT_EQ(small.nx * small.ny, 1u);
    // Not within the limit.
    EXPECT_FALSE(smallestCoveringGrid(10, 10, 3, 24).found);
}

TEST(SmallestCoveringGrid, TiesGoToTheSquarerGrid) {
    // 6 x 1 and 3 x 2 and 2 x 3 all have six sensors for some rooms; for a
    // 6 x 4 room with range sqrt(8), 3 x 2 gives half-cells 1 x 1, exactly
    // within reach, and so does no grid of fewer than six.
    const CoveringGrid grid = smallestCoveringGrid(6, 4, std::sqrt(8.0), 100000);
    EXPECT_EQ(grid.nx * grid.ny, 6u);
    EXPECT_EQ(grid.nx, 3u);
    EXPECT_EQ(grid.ny, 2u);
}

}  // namespace
}  // namespace sensor_layout
