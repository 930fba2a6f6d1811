#include "geometry.h"

#include <gtest/gtest.h>

#include <vector>

#include "grid_coverage.h"

namespace sensor_layout {
namespace {

TEST(DiscArea, PolygonAgreesWithTheRectangleFormula) {
    const std::vector<Point> rectangle = {{0.0, 0.0}, {3.0, 0.0}, {3.0, 2.0}, {0.0, 2.0}};
    const Point centres[] = {{1.0, 1.0}, {0.0, 0.0}, {2.9, 0.3}, {5.0, 1.0}, {1.5, 1.0}};
    for (const Point c : centres) {
        for (const double radius : {0.3, 1.0, 1.7, 4.0}) {
            EXPECT_NEAR(polygonDiscArea(rectangle, c, radius),
                        discRectangleArea(c.x, c.y, radius, 0, 3, 0, 2), 1e-12)
                << c.x << "," << c.y << " r " << radius;
        }
    }
}

TEST(SmallestCircle, CentreOfTheSmallestEnclosingCircle) {
    const Point centre = smallestCircleCentre({{0, 0}, {2, 0}, {1, 0.2}, {0, 2}, {2, 2}});
    EXPECT_NEAR(centre.x, 1.0, 1e-12);
    EXPECT_NEAR(centre.y, 1.0, 1e-12);
    const Point line = smallestCircleCentre({{0, 0}, {1, 0}, {4, 0}});
    EXPECT_NEAR(line.x, 2.0, 1e-12);
}

// A point is written as floats: each coordinate the nearest float.
TEST(Written, RoundsEachCoordinateToTheNearestFloat) {
    const Point p = written({0.1, 1e10 + 1.0});
    EXPECT_EQ(p.x, static_cast<double>(0.1f));
    EXPECT_EQ(p.y, 1e10);
    EXPECT_EQ(written(p), p);
    EXPECT_EQ(written(std::vector<Point>{{2.5, 1.0 / 3}}),
              (std::vector<Point>{{2.5, static_cast<double>(1.0f / 3)}}));
}

}  // namespace
}  // namespace sensor_layout
